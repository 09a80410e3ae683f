// hantu validate checks render textures as pictures, not as data assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/Commands.h"
#include "platform/core/Asset.h"

namespace hantu {
namespace {

namespace fs = std::filesystem;

// Writes one valid and one invalid render texture, runs validate over the directory and checks
// that only the invalid one is named. The shared AssetLibrary root and cache are reset before the
// assertions, so the deleted directory does not leak into other tests.
TEST(ValidateRenderTexture, a_good_render_texture_passes_and_a_bad_one_is_reported_with_its_file) {
  fs::path root = fs::temp_directory_path() / ("hantu-validate-rt-" + std::to_string(::getpid()));
  fs::create_directories(root / "pictures");
  std::ofstream(root / "pictures" / "Jendela.json") << R"({"type": "RenderTexture", "width": 256, "height": 320})";
  // The height matches the good file, so the width of 0 is the only thing that can be reported.
  std::ofstream(root / "pictures" / "Rusak.json") << R"({"type": "RenderTexture", "width": 0, "height": 320})";
  std::string previous = AssetLibrary::instance().root();
  std::string arg0 = "validate", arg1 = root.string();
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  ::testing::internal::CaptureStdout();
  int status = runValidate(2, argv);
  std::string printed = ::testing::internal::GetCapturedStdout();
  AssetLibrary::instance().setRoot(previous);
  AssetLibrary::instance().clearCache();
  fs::remove_all(root);
  EXPECT_EQ(status, 1);
  EXPECT_NE(printed.find("Rusak.json"), std::string::npos) << printed;
  EXPECT_NE(printed.find("width is a whole number of pixels"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Jendela.json"), std::string::npos) << printed;
  // Both pictures count as checked files, which shows that Jendela.json was looked at and passed,
  // not skipped.
  EXPECT_NE(printed.find("2 files checked, 1 problem\n"), std::string::npos) << printed;
}

}  // namespace
}  // namespace hantu
