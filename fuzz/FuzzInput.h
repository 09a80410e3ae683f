#pragma once
// What every fuzz target shares: the bytes as text, and a log that stays quiet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"

namespace hantu::fuzz {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Warnings and designer errors are the expected answer to most inputs; printing them would
// drown the fuzzer's own output.
inline void quietLog() {
  static const bool once = [] {
    Log::setEchoToStderr(false);
    return true;
  }();
  (void)once;
}

}  // namespace hantu::fuzz
