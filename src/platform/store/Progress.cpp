/*
 * Sends static reads and writes of progress to one SettingsStore, either the one given to use() or
 * an in-memory one. The choice is made on each call, so use() takes effect at once, and nothing is
 * copied between the two.
 */
#include "platform/store/Progress.h"

#include <memory>

#include "platform/core/ProcessState.h"
#include "platform/store/SettingsStore.h"

namespace hantu {
namespace {
SettingsStore*& current() {
  static SettingsStore* s = nullptr;
  return s;
}
std::unique_ptr<SettingsStore>& fallbackSlot() {
  static std::unique_ptr<SettingsStore> memory;
  return memory;
}
SettingsStore& fallback() {
  auto& memory = fallbackSlot();
  if (!memory) memory = SettingsStore::openInMemory();
  return *memory;
}

// A fresh process: no store in use, and an empty fallback made on first use.
const bool resetRegistered = registerProcessReset("progress", [] {
  current() = nullptr;
  fallbackSlot().reset();
});
}  // namespace

// The caller must keep the store alive until it calls use() with another one or nullptr.
void Progress::use(SettingsStore* store) { current() = store; }

SettingsStore& Progress::store() { return current() ? *current() : fallback(); }

int Progress::getInt(const std::string& key) { return store().getInt(key); }
void Progress::setInt(const std::string& key, int value) { store().setInt(key, value); }
void Progress::setString(const std::string& key, const std::string& value) { store().setString(key, value); }
bool Progress::hasKey(const std::string& key) { return store().hasKey(key); }

}  // namespace hantu
