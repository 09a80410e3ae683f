// A player's terminal stays clean: log lines go to the log file, and to stderr only when asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct PlayRun {
  int status = -1;
  std::string err;
};

// `hantu play` without a display: it says so on stdout and writes a screenshot instead.
PlayRun play(const std::string& extra, const fs::path& data) {
  fs::path errFile = data / "stderr.txt";
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy TMPDIR='" +
                        data.string() + "' '" + HANTU_BINARY_DIR + "/src/app/hantu' play Game --frames 2 --size 64x64 --data-dir '" +
                        data.string() + "' " + extra + " >/dev/null 2>'" + errFile.string() + "'";
  PlayRun r;
  r.status = std::system(command.c_str());
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  r.err = text.str();
  return r;
}

class PlayLog : public ::testing::Test {
 protected:
  fs::path data = fs::temp_directory_path() / ("hantu-playlog-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(data); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(data, ec);
  }
};

TEST_F(PlayLog, stderr_shows_the_log_only_with_verbose) {
  // The hub writes its new-game flag to the developer log when the scene starts.
  PlayRun quiet = play("", data);
  ASSERT_TRUE(WIFEXITED(quiet.status) && WEXITSTATUS(quiet.status) == 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("False"), std::string::npos) << quiet.err;
  PlayRun loud = play("--verbose", data);
  ASSERT_TRUE(WIFEXITED(loud.status) && WEXITSTATUS(loud.status) == 0) << loud.err;
  EXPECT_NE(loud.err.find("False"), std::string::npos) << loud.err;
}

}  // namespace
