/*
 * Rasterises strings to RGBA pixels through SDL_ttf. render() clamps the size, fetches a font from
 * a cache keyed by size and weight, draws the text and copies the surface into tightly packed
 * rows. When the font or a drawing step fails, it returns outlined boxes instead, so callers get
 * an image either way.
 */
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace hantu {

TextRaster::TextRaster() {
  // When this fails, font() gives null without a warning of its own, and text that is not empty
  // comes out as boxes.
  ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfReady_) Log::warning(std::string("text cannot be drawn: ") + TTF_GetError());
  files_[0] = defaultFontFile(false);
  files_[1] = defaultFontFile(true);
}

TextRaster::~TextRaster() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
}

std::string TextRaster::defaultFontFile(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void TextRaster::setFontFiles(std::string regular, std::string bold) {
  // The map holds raw pointers, so fonts must be closed before clear() or they would leak.
  // Clearing also forgets failed opens, so the new files get a fresh try and a fresh warning.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
  fonts_.clear();
  files_[0] = std::move(regular);
  files_[1] = std::move(bold);
  warned_[0] = warned_[1] = false;
}

void* TextRaster::font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  // A null from a failed open is cached too, so the file is not tried again for that size on every
  // draw.
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = ttfReady_ ? TTF_OpenFont(files_[bold].c_str(), pixelSize) : nullptr;
  if (!f && ttfReady_ && !warned_[bold]) {
    warned_[bold] = true;
    Log::warning("font '" + files_[bold] + "' could not be opened (" + TTF_GetError() + "); text shows as boxes");
  }
  fonts_[key] = f;
  return f;
}

namespace {

// Outlined boxes, one per character, so missing text is visible and roughly the right size.
TextImage placeholderText(const std::string& text, int pixelSize) {
  TextImage img;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter gets
  // one box, not two.
  int chars = std::max<int>(1, static_cast<int>(std::count_if(text.begin(), text.end(),
                                                              [](char c) { return (c & 0xc0) != 0x80; })));
  // At 48 pixels a cell is 28 wide and the stroke 6: columns 0 and 27 are the gap, 1 to 6 the left
  // side and 21 to 26 the right.
  int cell = std::max(4, pixelSize * 6 / 10);
  img.width = chars * cell;
  img.height = std::max(4, pixelSize);
  img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 0);
  img.placeholder = true;
  // Strokes thick enough to survive being drawn small.
  int stroke = std::max(1, pixelSize / 8);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int cx = x % cell;
      if (cx < 1 || cx > cell - 2) continue;  // a gap between boxes
      bool edge = cx <= stroke || cx >= cell - 1 - stroke || y < stroke || y >= img.height - stroke;
      if (!edge) continue;
      uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  return img;
}

// A line ended "\r\n" (a text file written on another system) breaks once, as "\n" does: the
// font library would break at each of the two and leave an empty line after every line.
std::string oneBreakPerLine(const std::string& text) {
  if (text.find("\r\n") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  // Only a "\r" directly before "\n" is dropped; a lone one stays.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace

TextImage TextRaster::render(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
  // Clamping comes before the font lookup, so sizes outside the range share the cached font of the
  // nearest limit.
  pixelSize = std::clamp(pixelSize, 4, 512);
  TextImage img;
  // Empty text gives a 0 by 0 image that is not marked as a placeholder.
  if (text.empty()) return img;
  auto* f = static_cast<TTF_Font*>(font(pixelSize, bold));
  if (!f) return placeholderText(text, pixelSize);
  SDL_Color white{255, 255, 255, 255};
  const std::string lines = oneBreakPerLine(text);
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, static_cast<Uint32>(wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, lines.c_str(), white);
  if (!s) return placeholderText(text, pixelSize);
  // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order that
  // TextImage holds.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return placeholderText(text, pixelSize);
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.width * img.height * 4));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than width * 4; one block copy would
  // then slant the picture.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y * img.width * 4)],
                static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(img.width * 4));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace hantu
