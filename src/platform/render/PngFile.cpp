/*
 * Checks a target path and writes RGBA pixels to it as a PNG through stb_image_write, which is
 * compiled into this unit with static linkage. Failures come back as false with a message in
 * `error`, which stays untouched on success.
 */
#include "platform/render/PngFile.h"

#include <filesystem>
#include <system_error>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace hantu {

bool checkPngPath(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  fs::path p(path);
  if (path.empty() || p.extension() != ".png") {
    error = "'" + path + "' must name a .png file";
    return false;
  }
  // With an error_code, is_directory returns false on a filesystem error instead of throwing.
  std::error_code ec;
  // A bare name such as "shot.png" has an empty parent, so the current folder is checked.
  fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(dir, ec)) {
    error = "the folder '" + dir.string() + "' does not exist";
    return false;
  }
  if (fs::is_directory(p, ec)) {
    error = "'" + path + "' is a folder";
    return false;
  }
  return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  if (!checkPngPath(path, error)) return false;
  // Casting width first makes the whole product size_t, not int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace hantu
