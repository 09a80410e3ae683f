#pragma once
// Reading the files a designer or a player hands us (scenes, templates, data, animators,
// materials, models, pictures, sounds, scenarios) so that no file can hang, exhaust memory or
// overflow the stack: only regular files are opened (a named pipe or a device is refused
// without blocking), nothing larger than a limit is read, and JSON nested deeper than a limit is
// refused while it is parsed. docs/scene-format.md lists the limits.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace hantu {

inline constexpr size_t kMaxDataFileBytes = size_t{32} << 20;   // JSON and text files
inline constexpr size_t kMaxMediaFileBytes = size_t{64} << 20;  // pictures and sounds
inline constexpr int kMaxJsonDepth = 128;                       // arrays and objects inside each other
inline constexpr size_t kMaxListLength = 100'000;               // entries of one designer list

// "FILE: what is wrong", one line.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole of a regular file. Throws FileReadError for a missing or unreadable file, for
// anything that is not a regular file, and for a file larger than maxBytes.
std::string readDataFile(const std::string& path, size_t maxBytes = kMaxDataFileBytes);

// JSON with comments allowed. Throws LoadError "FILE: not valid JSON: ..." for a syntax
// error (with line and column), a number too large for a double, or values nested deeper than
// kMaxJsonDepth.
nlohmann::json parseDataJson(const std::string& text, const std::string& fileForMessages);

}  // namespace hantu
