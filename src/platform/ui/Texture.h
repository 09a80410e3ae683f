#pragma once
// A picture: RGBA pixels, 8 bits a channel, rows from the top. Loaded from .png files under
// assets/; a picture that cannot be loaded becomes a magenta and black checker, so the fault
// is plain to see and nothing downstream has to handle "no picture".
//
// A render texture is a picture that a camera draws into (its targetTexture): it has a size
// and no pixels here, they live on the graphics card; an image or a material shows it like
// any other picture. Stored as a .json file under assets/:
//   { "type": "RenderTexture", "width": 512, "height": 512 }
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace hantu {

class Texture final : public Asset {
 public:
  Texture() = default;
  Texture(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Refuses pixel data whose size is not width x height x 4 (returns false, keeps the old).
  bool setPixels(int width, int height, std::vector<uint8_t> rgba);
  // Grows with every change of the pixels, so the renderer knows when to upload again.
  uint32_t version() const { return version_; }
  bool isPlaceholder() const { return placeholder_; }
  bool isRenderTarget() const { return renderTarget_; }

  // A render texture of that size, each side held within 1..4096.
  static std::shared_ptr<Texture> makeRenderTarget(int width, int height);
  // Reads a render texture's JSON text; throws std::runtime_error saying what is wrong.
  static std::shared_ptr<Texture> parseRenderTarget(const std::string& text);

  // The stand-in for a picture that failed to load.
  static std::shared_ptr<Texture> makePlaceholder();
  // Decodes a .png file; on any failure writes one warning naming the file and returns the
  // placeholder. `shownName` is the name used in the warning.
  static std::shared_ptr<Texture> loadFile(const std::string& file, const std::string& shownName);
  // The same for the bytes of a .png file already in memory.
  static std::shared_ptr<Texture> decodePng(const std::string& bytes, const std::string& shownName);

  // Free for the renderer: its texture name for these pixels and the version it uploaded.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuVersion = 0;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
  bool placeholder_ = false;
  bool renderTarget_ = false;
};

}  // namespace hantu
