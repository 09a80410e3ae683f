#pragma once
// Keyed camera events: starting one raises its start hook at once and its end hook after the
// time it was given. One runs at a time: starting another cancels the running one, whose end
// hook then never comes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace game {

using namespace hantu;

class TavroDevKustomKameraEvent : public Component {
 public:
  struct _Event {
    std::string KeyName;
    EventHook OnActive;
    EventHook OnEnd;
  };

  static inline Ref<TavroDevKustomKameraEvent> instance;

  std::vector<_Event> CustomKamera;

  void onCreate() override;
  void v_AktifKamera(std::string Key, float waktu);

 private:
  Sequence run(size_t index, float waktu);
};

}  // namespace game
