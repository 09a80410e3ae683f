#pragma once
// Delivers the outcome of a component's downloads on the frame loop (after the per-frame
// hooks): a failure is logged naming the component (a warning, or a developer line when no
// server could be reached at all), then its callback runs once, on a frame
// after the one that asked, unless the component is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemOrder.h"

namespace hantu {

class HttpRequest;

class HttpSystem final : public Subsystem {
 public:
  void watch(Component& owner, std::shared_ptr<HttpRequest> request, std::function<void(const HttpRequest&)> done);
  int order() const override { return subsystem_order::kHttp; }
  void afterUpdate(World& world) override;
  size_t watching() const { return watched_.size(); }

 private:
  struct Watched {
    std::shared_ptr<HttpRequest> request;
    Ref<Component> owner;
    std::string who;
    std::function<void(const HttpRequest&)> done;
    uint64_t askedFrame;
  };
  static void report(const Watched& w);
  std::vector<Watched> watched_;
};

}  // namespace hantu
