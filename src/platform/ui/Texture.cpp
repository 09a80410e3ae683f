/*
 * Turns picture files into RGBA textures. A loader registered at start-up resolves the asset path
 * and sends .json files to parseRenderTarget() and the rest to loadFile(), which reads the bytes
 * for decodePng(). The checks run from cheap to costly: name, file size, chunk lengths, picture
 * size, and only then the full decode. Failures these steps detect end in failed(), which logs one
 * warning and returns the checker, so the loader hands back a texture rather than an error.
 */
#include "platform/ui/Texture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
// Only the decoder we need: less code reading files we did not write.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hantu {
namespace {

// A picture larger than this is a mistake in the assets, not something to allocate for.
constexpr int kMaxSide = 8192;
// 64 MiB, or 67108864 bytes, which also keeps the length within the int that stb_image takes.
constexpr std::streamoff kMaxFileBytes = 64 << 20;
constexpr int kCheckerSide = 16;
constexpr int kCheckerCell = 4;

// makeRenderTarget() clamps to this limit, while parseRenderTarget() rejects a larger side.
constexpr int kMaxTargetSide = 4096;

// Only the name is lowered, so the suffix must come in lower case: "A.PNG" matches ".png".
bool endsWith(const std::string& name, const std::string& lowerSuffix) {
  if (name.size() < lowerSuffix.size()) return false;
  std::string ext = name.substr(name.size() - lowerSuffix.size());
  // tolower() is undefined for negative values other than EOF, so the char goes in as unsigned.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == lowerSuffix;
}
bool endsWithPng(const std::string& name) { return endsWith(name, ".png"); }


std::shared_ptr<Texture> failed(const std::string& shownName, const std::string& why) {
  Log::warning("picture '" + shownName + "': " + why + "; showing a placeholder");
  return Texture::makePlaceholder();
}

std::shared_ptr<Texture> loadRenderTarget(const std::string& file, const std::string& shownName) {
  try {
    return Texture::parseRenderTarget(readDataFile(file));
  } catch (const std::exception& e) {
    return failed(shownName, std::string("not a render texture (") + e.what() + ")");
  }
}

// The loader is registered as a side effect of initialising this constant.
const bool kRegistered = [] {
  AssetLibrary::instance().registerLoader(typeid(Texture), "picture", [](const std::string& path) {
    std::string file;
    try {
      file = AssetLibrary::instance().resolve(path);
    } catch (const AssetError& e) {
      return std::static_pointer_cast<Asset>(failed(path, e.what()));
    }
    if (endsWith(file, ".json")) return std::static_pointer_cast<Asset>(loadRenderTarget(file, path));
    return std::static_pointer_cast<Asset>(Texture::loadFile(file, path));
  });
  return true;
}();

}  // namespace

// A size that does not match the data leaves the texture empty at 0 x 0.
Texture::Texture(int width, int height, std::vector<uint8_t> rgba) { setPixels(width, height, std::move(rgba)); }

bool Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
  // Widened to size_t before multiplying, so large sides do not overflow int; 2 x 3 needs 24
  // bytes.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
  return true;
}

std::shared_ptr<Texture> Texture::makePlaceholder() {
  std::vector<uint8_t> px(kCheckerSide * kCheckerSide * 4);
  for (int y = 0; y < kCheckerSide; ++y)
    for (int x = 0; x < kCheckerSide; ++x) {
      // Cells alternate by the parity of column plus row: x 5, y 0 gives 1 + 0, black; x 5, y 4
      // gives 1 + 1, magenta.
      bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
      uint8_t* p = &px[(y * kCheckerSide + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto t = std::make_shared<Texture>(kCheckerSide, kCheckerSide, std::move(px));
  t->placeholder_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::makeRenderTarget(int width, int height) {
  auto t = std::make_shared<Texture>();
  // Set directly, as setPixels() would refuse a size without its bytes.
  t->width_ = std::clamp(width, 1, kMaxTargetSide);
  t->height_ = std::clamp(height, 1, kMaxTargetSide);
  t->renderTarget_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::parseRenderTarget(const std::string& text) {
  nlohmann::json json = parseDataJson(text, "the render texture");
  if (!json.is_object() || json.value("type", "") != "RenderTexture")
    throw std::runtime_error("a render texture is an object with \"type\": \"RenderTexture\"");
  // A misspelt field is reported by name instead of being ignored.
  for (const auto& [key, value] : json.items())
    if (key != "type" && key != "width" && key != "height") throw std::runtime_error("unknown field '" + key + "'");
  int side[2] = {0, 0};
  const char* names[2] = {"width", "height"};
  for (int i = 0; i < 2; ++i) {
    const nlohmann::json* v = json.contains(names[i]) ? &json[names[i]] : nullptr;
    // Checked as long long before narrowing to int; 512.0 and "512" are refused because they are
    // not JSON integers.
    if (!v || !v->is_number_integer() || v->get<long long>() < 1 || v->get<long long>() > kMaxTargetSide)
      throw std::runtime_error(std::string(names[i]) + " is a whole number of pixels in 1.." + std::to_string(kMaxTargetSide));
    side[i] = v->get<int>();
  }
  return makeRenderTarget(side[0], side[1]);
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& file, const std::string& shownName) {
  if (!endsWithPng(file)) return failed(shownName, "only .png pictures are supported");
  std::string bytes;
  try {
    bytes = readDataFile(file, static_cast<size_t>(kMaxFileBytes));
  } catch (const FileReadError& e) {
    return failed(shownName, e.what());
  }
  return decodePng(bytes, shownName);
}

namespace {

// The caller must have checked that four bytes are there. Going through uint8_t keeps bytes above
// 127 from sign-extending; 00 00 01 00 gives 256.
uint32_t bigEndian32(const std::string& b, size_t at) {
  return (uint32_t{static_cast<uint8_t>(b[at])} << 24) | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(b[at + 3])};
}

// Every chunk of a PNG must lie inside the file. The decoder sizes its buffers from the
// lengths the chunks claim before it reads them, so a few bytes claiming a gigabyte would
// otherwise cost a gigabyte.
std::string pngChunkProblem(const std::string& b) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 8 || b.compare(0, 8, kSignature, 8) != 0) return "not a PNG file";
  for (size_t at = 8; at < b.size();) {
    // Besides its data a chunk has 12 bytes: length, type and checksum, four each.
    if (b.size() - at < 12) return "a chunk is cut short";
    uint64_t length = bigEndian32(b, at);
    // The subtraction cannot wrap, as the check above ensures that 12 bytes remain.
    if (length > b.size() - at - 12) return "a chunk claims more bytes than the file holds";
    if (b.compare(at + 4, 4, "IEND") == 0) return "";
    // A first chunk at 8 with 13 data bytes puts the next at 33.
    at += 12 + length;
  }
  return "the file has no end chunk";
}

}  // namespace

std::shared_ptr<Texture> Texture::decodePng(const std::string& bytes, const std::string& shownName) {
  if (bytes.empty()) return failed(shownName, "the file is empty");
  if (bytes.size() > static_cast<size_t>(kMaxFileBytes))
    return failed(shownName, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  if (std::string problem = pngChunkProblem(bytes); !problem.empty())
    return failed(shownName, "not a readable PNG (" + problem + ")");
  const int length = static_cast<int>(bytes.size());
  const auto* data0 = reinterpret_cast<const unsigned char*>(bytes.data());

  int w = 0, h = 0, channels = 0;
  // Reads the size without decoding the pixels, so an oversized picture is refused before its
  // buffer is allocated.
  if (!stbi_info_from_memory(data0, length, &w, &h, &channels))
    return failed(shownName, std::string("not a readable PNG (") + stbi_failure_reason() + ")");
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    return failed(shownName, "a size of " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels is outside 1.." + std::to_string(kMaxSide));
  // Asking for 4 channels gives RGBA whatever the file holds; channels only reports the file's own
  // count.
  unsigned char* data = stbi_load_from_memory(data0, length, &w, &h, &channels, 4);
  if (!data) return failed(shownName, std::string("not a readable PNG (") + stbi_failure_reason() + ")");
  // The texture owns its copy, so the decoder's buffer can be freed at once. The copy is at most
  // 8192 x 8192 x 4, or 268435456 bytes.
  std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(px));
}

}  // namespace hantu
