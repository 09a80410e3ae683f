// Text drawn into pixels with the game's font.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/TextRaster.h"

namespace hantu {
namespace {

// Rows of the picture with any ink in them, and how many separate runs of such rows (lines).
int inkedLines(const TextImage& img) {
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < img.height; ++y) {
    bool ink = false;
    for (int x = 0; x < img.width && !ink; ++x) ink = img.rgba[static_cast<size_t>((y * img.width + x) * 4 + 3)] > 0;
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  return lines;
}

TEST(TextRaster, a_carriage_return_before_a_line_feed_breaks_the_line_once) {
  TextRaster raster;
  const TextImage unix = raster.render("1. Ani\n2. Budi\n3. ", 20, false, 400);
  const TextImage other = raster.render("1. Ani\r\n2. Budi\r\n3. ", 20, false, 400);
  ASSERT_FALSE(unix.placeholder) << "the game's font is installed with it";
  EXPECT_EQ(inkedLines(unix), 3);
  EXPECT_EQ(other.height, unix.height) << "no empty line after each name";
  EXPECT_EQ(inkedLines(other), 3);
}

TEST(TextRaster, a_line_feed_alone_still_leaves_an_empty_line_where_the_text_has_one) {
  TextRaster raster;
  const TextImage single = raster.render("A\nB", 20, false, 400);
  const TextImage gap = raster.render("A\n\nB", 20, false, 400);
  EXPECT_GT(gap.height, single.height);
}

}  // namespace
}  // namespace hantu
