#pragma once
// A component that writes every hook it receives into a shared journal, to pin the order in
// which the engine calls them.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace hantu::test {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  std::string joined() const {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  void clear() { lines.clear(); }
};

class HookRecorder : public Component {
 public:
  HookRecorder() = default;
  HookRecorder(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}

  Journal* journal = nullptr;
  std::string label = "c";

  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void fixedUpdate() override { note("fixed"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) {
    if (journal) journal->add(label + "." + hook);
  }
};

}  // namespace hantu::test
