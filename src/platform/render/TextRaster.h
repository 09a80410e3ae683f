#pragma once
// Turns a string into RGBA pixels with SDL_ttf and the DejaVu Sans font. White text on a
// clear background; the renderer tints it. A font file that cannot be opened gives one
// warning naming it, and text then shows as outlined boxes of about the right size.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hantu {

struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  bool placeholder = false;
};

class TextRaster {
 public:
  TextRaster();
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  static std::string defaultFontFile(bool bold);
  // For tests and other fonts; takes effect for the next text drawn.
  void setFontFiles(std::string regular, std::string bold);

  // `wrapWidth` > 0 breaks lines to fit that many pixels.
  TextImage render(const std::string& text, int pixelSize, bool bold, int wrapWidth = 0);

 private:
  void* font(int pixelSize, bool bold);
  std::string files_[2];
  std::map<std::pair<int, bool>, void*> fonts_;
  bool warned_[2] = {false, false};
  bool ttfReady_ = false;
};

}  // namespace hantu
