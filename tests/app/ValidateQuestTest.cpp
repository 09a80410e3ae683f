// hantu validate reports the rules a quest file breaks, naming the file.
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

// Each test writes a tiny asset tree under the temp directory, runs the validate command
// in-process on it and checks both the exit status and the captured output. The process id in the
// directory name keeps two test processes from sharing a tree. AssetLibrary is one instance for
// the whole process, so its root is saved before the run, then put back and its cache cleared, or
// later tests would inherit a deleted directory.
TEST(ValidateQuest, a_quest_breaking_the_phase_rules_is_reported_with_its_file) {
  fs::path root = fs::temp_directory_path() / ("hantu-validate-quest-" + std::to_string(::getpid()));
  fs::create_directories(root / "data");
  // The one phase is a talk phase without isEnd and is also the last, so the broken rule is
  // reported at index 0. The unnamed stream closes at the end of the statement, so the file is
  // complete before validate reads it.
  std::ofstream(root / "data" / "Rusak.json") << R"({"type": "TavroQuest", "PercakapanAwal": {"Dialog_Awal": ["Halo"]},
    "Phase": [{"isTalk": true, "QuestGive": {"Dialog_Awal": ["Eh"]}}], "Rewards": [5, 9]})";
  std::ofstream(root / "data" / "Baik.json") << R"({"type": "TavroQuest", "PercakapanAwal": {"Dialog_Awal": ["Halo"]},
    "Phase": [{"TargetID": "Bocil", "Target": 2}], "Rewards": [5, 9]})";
  std::string previous = AssetLibrary::instance().root();
  std::string arg0 = "validate", arg1 = root.string();
  // The argument strings are not const because argv needs writable char pointers, and they must
  // outlive the call. The closing nullptr is not counted in the 2 passed along.
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  ::testing::internal::CaptureStdout();
  int status = runValidate(2, argv);
  std::string printed = ::testing::internal::GetCapturedStdout();
  AssetLibrary::instance().setRoot(previous);
  AssetLibrary::instance().clearCache();
  fs::remove_all(root);
  EXPECT_EQ(status, 1);
  EXPECT_NE(printed.find("data/Rusak.json: field 'Phase[0]' is a talk phase without isEnd but the last phase"),
            std::string::npos)
      << printed;
  // Baik.json is counted among the 2 files but adds no problem; the newline right after the word
  // pins the singular form.
  EXPECT_NE(printed.find("2 files checked, 1 problem\n"), std::string::npos) << printed;
}

TEST(ValidateQuest, two_teleport_points_of_a_scene_with_one_name_are_reported) {
  fs::path root = fs::temp_directory_path() / ("hantu-validate-teleport-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes" / "Peta");
  // One "Teleport Desa" sits in the scene file and the other in its part, nested under "Wilayah",
  // so the clash shows only when the parts and the children are looked through too.
  std::ofstream(root / "scenes" / "Peta.json") << R"({"name": "Peta", "parts": ["scenes/Peta/Titik.json"], "objects": [
    {"name": "Teleport Desa", "components": [{"type": "Obj_Checkpoint"}]},
    {"name": "Teleport Hutan", "components": [{"type": "Obj_Checkpoint"}]}]})";
  std::ofstream(root / "scenes" / "Peta" / "Titik.json") << R"({"objects": [
    {"name": "Wilayah", "children": [{"name": "Teleport Desa", "components": [{"type": "Obj_Checkpoint"}]}]}]})";
  std::string previous = AssetLibrary::instance().root();
  std::string arg0 = "validate", arg1 = root.string();
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  ::testing::internal::CaptureStdout();
  int status = runValidate(2, argv);
  std::string printed = ::testing::internal::GetCapturedStdout();
  AssetLibrary::instance().setRoot(previous);
  AssetLibrary::instance().clearCache();
  fs::remove_all(root);
  // A warning alone is enough to make the status 1.
  EXPECT_EQ(status, 1);
  EXPECT_NE(printed.find("scenes/Peta.json: warning: two teleport points are named 'Teleport Desa'"), std::string::npos)
      << printed;
  // "Teleport Hutan" occurs once, so a mention of it would mean unique names are reported too.
  EXPECT_EQ(printed.find("'Teleport Hutan'"), std::string::npos) << printed;
}

}  // namespace
}  // namespace hantu
