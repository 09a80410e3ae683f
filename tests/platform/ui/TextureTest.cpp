/*
 * These tests check how picture files become RGBA textures and what happens when they cannot. Each
 * file test writes into a temporary assets folder and loads through the shared AssetLibrary, which
 * is pointed at that folder for the length of the test. Unusable input must give a non-null
 * placeholder and a warning instead of an error. The last two tests work on Texture directly,
 * without files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/ui/Texture.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hantu {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own, with the library pointed at it for the test.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("hantu_pictures_" + std::to_string(::getpid()));
    fs::create_directories(dir / "ui");
    // The library is a singleton, so its root is saved here and put back in TearDown. The cache is
    // cleared both times, because an entry loaded under one root could otherwise answer for the
    // same path under another.
    savedRoot = AssetLibrary::instance().root();
    AssetLibrary::instance().setRoot(dir.string());
    AssetLibrary::instance().clearCache();
  }
  void TearDown() override {
    AssetLibrary::instance().setRoot(savedRoot);
    AssetLibrary::instance().clearCache();
    fs::remove_all(dir);
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before a test loads the file. Binary mode keeps line ending bytes unchanged.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::shared_ptr<Texture> load(const std::string& path) { return AssetLibrary::instance().load<Texture>(path); }

  fs::path dir;
  std::string savedRoot;
};

TEST_F(Pictures, png_is_decoded_to_rgba_rows_from_the_top) {
  // 2 x 1: a red pixel then a half-transparent blue one.
  const unsigned char px[] = {255, 0, 0, 255, 0, 0, 255, 128};
  // The last argument is the row length in bytes: 2 pixels * 4 channels = 8.
  ASSERT_TRUE(stbi_write_png((dir / "ui/two.png").string().c_str(), 2, 1, 4, px, 8));
  LogCapture log;
  auto t = load("ui/two.png");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  EXPECT_EQ(t->assetPath(), "ui/two.png");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Pictures, grey_png_is_widened_to_rgba) {
  const unsigned char px[] = {10, 200};
  ASSERT_TRUE(stbi_write_png((dir / "ui/grey.png").string().c_str(), 1, 2, 1, px, 1));
  auto t = load("ui/grey.png");
  // Each grey value is copied into red, green and blue with full alpha, so 10 becomes 10, 10, 10,
  // 255.
  EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
}

using namespace std::string_view_literals;

struct BadCase {
  const char* name;
  const char* path;
  bool hasFile;
  // A view with its own length, because contents may hold zero bytes that would end a C string
  // early.
  std::string_view contents;
};

// The sv suffix keeps the zero bytes inside the literals. Rows with hasFile false write nothing,
// so their contents are unused.
const BadCase kBadCases[] = {
    {"missing_file", "ui/none.png", false, {}},
    {"empty_file", "ui/empty.png", true, ""sv},
    {"not_a_png", "ui/text.png", true, "hello, this is not a picture"sv},
    {"cut_short_png", "ui/short.png", true, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0"sv},
    {"other_extension", "ui/photo.bmp", true, "BM"sv},
    {"path_leaving_the_assets", "../secret.png", false, {}},
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadPicture : public Pictures, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPicture, gives_a_placeholder_and_one_warning_naming_the_file) {
  const BadCase& c = GetParam();
  if (c.hasFile) writeFile(c.path, std::string(c.contents));
  LogCapture log;
  auto first = load(c.path);
  // The second load must return the same placeholder and add no second warning, which shows that a
  // failed load is cached too.
  auto again = load(c.path);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isPlaceholder());
  EXPECT_EQ(first, again);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains(c.path));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPicture, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Found by fuzzing: a data chunk claiming 2 GB made the decoder reserve 2 GB for a file of a
// few bytes. The chunk lengths are checked against the file first.
TEST_F(Pictures, a_chunk_claiming_more_than_the_file_holds_is_refused_before_decoding) {
  // The length of 49 is passed explicitly because the data contains zero bytes; read as a C string
  // it would stop after the first 8.
  writeFile("ui/claim.png",
            std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
                        "\x7f\xff\xff\xf0IDATxxxxxxxx",
                        49));
  LogCapture log;
  EXPECT_TRUE(load("ui/claim.png")->isPlaceholder());
  EXPECT_TRUE(log.contains("a chunk claims more bytes than the file holds")) << log.lines().front().text;
}

TEST(Placeholder, is_a_visible_magenta_and_black_checker) {
  auto t = Texture::makePlaceholder();
  // A single pixel could not show both colours.
  ASSERT_GT(t->width(), 1);
  // Also guards the loop below, which reads four bytes at each step and relies on the size being a
  // multiple of four.
  ASSERT_EQ(t->pixels().size(), static_cast<size_t>(t->width() * t->height() * 4));
  bool magenta = false, black = false;
  for (size_t i = 0; i < t->pixels().size(); i += 4) {
    const uint8_t* p = &t->pixels()[i];
    magenta = magenta || (p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] == 255);
    black = black || (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255);
  }
  EXPECT_TRUE(magenta);
  EXPECT_TRUE(black);
}

TEST(TexturePixels, wrong_sized_data_is_refused_and_a_change_bumps_the_version) {
  Texture t(1, 1, {1, 2, 3, 4});
  uint32_t v = t.version();
  // A 2 x 2 picture needs 16 bytes and gets 4. The refusal must leave both the size and the
  // version as they were.
  EXPECT_FALSE(t.setPixels(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.version(), v);
  EXPECT_TRUE(t.setPixels(1, 1, {5, 6, 7, 8}));
  EXPECT_GT(t.version(), v);
}

}  // namespace
}  // namespace hantu
