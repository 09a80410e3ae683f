#pragma once
// Writes screenshots. The path is checked before anything is written: it must end in .png
// and its folder must exist.
#include <cstdint>
#include <string>
#include <vector>

namespace hantu {

// Whether `path` can take a PNG (the same checks writePng makes first), so a caller can
// refuse a bad path before doing the work.
bool checkPngPath(const std::string& path, std::string& error);

// RGBA rows from the top. Returns false with `error` set on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace hantu
