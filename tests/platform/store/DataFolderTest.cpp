/*
 * Checks which folder userDataFolder picks for the user's data, that it creates it, and how the
 * two path helpers name files inside it. The fixture gives each test an empty directory of its own
 * under the system temp folder. Tests steer the choice through XDG_DATA_HOME and HOME, and
 * ScopedEnv puts both back when its scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

using namespace hantu;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the test's life, restoring the old value afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may no longer hold the old value once
    // setenv changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    // Null means unset, which is a different case from a variable set to an empty string.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  // Empty when the variable was not set before, so the destructor unsets it instead of leaving an
  // empty value.
  std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hantu-datafolder-test-" + std::to_string(getpid()));
    // A leftover from an earlier process with the same id could make the "was created" checks pass
    // by accident.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DataFolderTest, uses_xdg_data_home_and_creates_the_folder) {
  ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
  std::string folder = userDataFolder();
  EXPECT_EQ(folder, (root_ / "xdg" / "hantu").string());
  EXPECT_TRUE(fs::is_directory(folder));
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: full access for the owner, none
  // for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DataFolderTest, falls_back_to_local_share_under_home) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", root_.c_str());
  EXPECT_EQ(userDataFolder(), (root_ / ".local" / "share" / "hantu").string());
  EXPECT_TRUE(fs::is_directory(root_ / ".local" / "share" / "hantu"));
}

TEST_F(DataFolderTest, ignores_an_empty_or_relative_xdg_data_home) {
  ScopedEnv home("HOME", root_.c_str());
  {
    ScopedEnv xdg("XDG_DATA_HOME", "");
    EXPECT_EQ(userDataFolder(), (root_ / ".local" / "share" / "hantu").string());
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(userDataFolder(), (root_ / ".local" / "share" / "hantu").string());
  }
}

TEST_F(DataFolderTest, the_callers_folder_wins_and_is_created) {
  ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
  std::string chosen = (root_ / "chosen" / "deeper").string();
  EXPECT_EQ(userDataFolder(chosen), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
  // An explicit folder must also keep the default one from being created as a side effect.
  EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(DataFolderTest, reports_a_folder_that_cannot_be_made) {
  std::string blocker = (root_ / "file").string();
  { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
  LogCapture log;
  // A regular file stands where a parent directory is needed, so creation fails whatever the
  // user's permissions.
  EXPECT_EQ(userDataFolder(blocker + "/inside"), "");
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains(blocker));
}

TEST(DataFolderPaths, name_the_store_and_the_log) {
  EXPECT_EQ(progressStorePath("/data/hantu"), "/data/hantu/progress.db");
  EXPECT_EQ(logFilePath("/data/hantu"), "/data/hantu/hantu.log");
}

}  // namespace
