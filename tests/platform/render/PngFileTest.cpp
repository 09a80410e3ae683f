/*
 * Writes small pictures into a temporary folder and checks both the file produced and the
 * refusals. A refused call returns false and explains itself in the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/PngFile.h"

namespace hantu {
namespace {

namespace fs = std::filesystem;

class Png : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hantu_png_" + std::to_string(::getpid()));
    // Makes the test folder and, inside it, a folder whose name ends in .png for the refusal case.
    fs::create_directories(dir / "already.png");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  // Two opaque red RGBA pixels, 8 bytes, which fit a 2 by 1 picture.
  std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};
};

TEST_F(Png, writes_a_file_that_starts_with_the_png_signature) {
  std::string error;
  fs::path out = dir / "shot.png";
  ASSERT_TRUE(writePng(out.string(), 2, 1, red, error)) << error;
  std::ifstream in(out, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // The first byte of the signature is not a letter, so the comparison starts at the second.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

struct BadOut {
  std::string path;  // relative to the test folder
  int width, height;
  const char* fragment;
};

TEST_F(Png, refuses_bad_paths_and_pictures_before_writing) {
  // For wrong.png, 3 by 1 pixels need 12 bytes but red has 8.
  const std::vector<BadOut> cases = {
      {"shot.jpg", 2, 1, "must name a .png file"},
      {"", 2, 1, "must name a .png file"},
      {"no/such/folder/shot.png", 2, 1, "does not exist"},
      {"already.png", 2, 1, "is a folder"},
      {"wrong.png", 3, 1, "no picture"},
      {"zero.png", 0, 0, "no picture"},
  };
  for (const BadOut& c : cases) {
    std::string error;
    // An empty path is passed on as it is; joined to the folder it would no longer be empty.
    std::string path = c.path.empty() ? "" : (dir / c.path).string();
    EXPECT_FALSE(writePng(path, c.width, c.height, red, error)) << c.path;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.path << ": " << error;
  }
  EXPECT_FALSE(fs::exists(dir / "wrong.png"));
}

}  // namespace
}  // namespace hantu
