// Careless and hostile input handed to the runner and the validator: every case here once
// crashed, hung or ran out of memory. Each now ends with the usual one-line error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "app/Sim.h"
#include "platform/core/Log.h"

namespace hantu::runner_test {
namespace {

namespace fs = std::filesystem;

// A scratch folder that lives as long as one test: the constructor makes it under the system's
// temporary directory and the destructor removes the whole tree. Pass it by reference, as the
// cases do, because the end of a copy's life would delete the folder under the original.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "hantu-hostile-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the writable pattern. It gives the folder
    // mode 0700, which the chmod below widens so that the validator can enter it when a test runs
    // it as "nobody".
    path_ = mkdtemp(pattern.data()) ? pattern : "";
    ::chmod(path_.c_str(), 0755);
  }
  ~Folder() {
    std::error_code ec;
    // One test takes all rights from this folder, and an ordinary user could not then list it to
    // delete what is inside. In the other tests the folder does not exist; the error code takes
    // that failure, so the destructor does not throw.
    fs::permissions(path_ + "/assets/templates/locked", fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }
  // Makes missing parent folders first, so a deep relative path works in a fresh folder. The
  // stream is a temporary that closes at the end of its statement, so the text is written out
  // before the path is returned.
  std::string write(const std::string& relative, const std::string& text) const {
    fs::create_directories(fs::path(file(relative)).parent_path());
    std::ofstream(file(relative), std::ios::binary) << text;
    return file(relative);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// nested("[", "1", "]", 3) gives "[[[1]]]". A loop builds the text, so a depth of 100000 costs no
// stack on the test's own side.
std::string nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string s;
  s.reserve((open.size() + close.size()) * depth + inner.size());
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

struct SimResult {
  int status;
  std::string out, err;
};

// Runs the scenario inside the test process with both streams caught as text, so a crash or a hang
// here takes the test program with it.
SimResult sim(const std::string& scenario, SimOptions options = {}) {
  std::ostringstream out, err;
  int status = runScenarioFile(scenario, options, out, err);
  return {status, out.str(), err.str()};
}

// A scenario file the case writes into a fresh folder (with an assets folder of its own), and
// what the run must answer.
struct Case {
  // Becomes the test's name too, and the test body picks out the data folder case by this exact
  // text, so change both together.
  const char* what;
  std::function<std::string(const Folder&)> scenario;  // returns the scenario's path
  int status;
  const char* message;  // in stderr for status 2, in stdout otherwise
};

class HostileScenario : public ::testing::TestWithParam<Case> {};

TEST_P(HostileScenario, ends_with_one_clear_line) {
  Folder folder;
  fs::create_directories(folder.file("assets/scenes"));
  std::string scenario = GetParam().scenario(folder);
  SimOptions options;
  options.assets = folder.file("assets");
  // This path hangs on the fresh folder, which the table cannot know. A single name of 5000
  // letters is beyond what Linux takes for a file name (255 bytes) or a path (4096).
  if (std::string(GetParam().what) == "data folder path too long")
    options.dataDir = folder.path() + "/" + std::string(5000, 'a');
  SimResult r = sim(scenario, options);
  EXPECT_EQ(r.status, GetParam().status) << r.out << r.err;
  // When anything went to stderr, both streams are searched with stderr first; a run that kept
  // stderr empty is judged by stdout.
  const std::string& shown = r.status == kSimBadScenario || r.err.size() ? r.err + r.out : r.out;
  EXPECT_NE(shown.find(GetParam().message), std::string::npos) << shown.substr(0, 2000);
}

const std::string kTemplateScene = R"({"scene": {"objects": [{"template": "Batu", "name": "B"}]}})";

// The expected status follows the stage that fails: a scenario file that cannot be read or parsed
// gives kSimBadScenario, while a bad template or data folder shows up later and gives
// kSimSceneFailed. Messages start at the file's name, since the folder before it changes with each
// run.
const Case kCases[] = {
    {"number too large for a double",
     [](const Folder& f) { return f.write("s.json", R"({"until": 1e999})"); }, kSimBadScenario,
     "s.json: not valid JSON: number overflow parsing '1e999'"},
    {"children nested 20000 deep in objects",
     [](const Folder& f) {
       // Each repetition opens an object and an array, so 20000 of them make over 40000 levels of
       // JSON.
       return f.write("s.json", "{\"objects\": [" + nested("{\"name\": \"c\", \"children\": [", "{}", "]}", 20000) + "]}");
     },
     kSimBadScenario, "not valid JSON: values are nested deeper than 128"},
    {"a step's value nested 100000 deep",
     [](const Folder& f) {
       return f.write("s.json", R"({"steps": [{"frame": 0, "call": "X.Y", "arg": )" + nested("[", "", "]", 100000) + "}]}");
     },
     kSimBadScenario, "not valid JSON: values are nested deeper than 128"},
    {"a template field nested 100000 deep",
     [](const Folder& f) {
       f.write("assets/templates/Batu.json",
               R"({"name": "Batu", "components": [{"type": "Rigidbody", "mass": )" + nested("[", "1", "]", 100000) + "}]}");
       return f.write("s.json", kTemplateScene);
     },
     kSimSceneFailed, "Batu.json: not valid JSON: values are nested deeper than 128"},
    {"a device as the scenario", [](const Folder&) { return std::string("/dev/zero"); }, kSimBadScenario,
     "/dev/zero: is a device, not a file"},
    {"a scenario larger than the limit",
     [](const Folder& f) {
       std::string path = f.write("s.json", "{}");
       // 40 << 20 is 41943040 bytes, 40 MiB, which is past the 32 MiB limit.
       EXPECT_EQ(::truncate(path.c_str(), 40 << 20), 0);  // sparse: costs no disk
       return path;
     },
     kSimBadScenario, "s.json: is larger than 32 MiB"},
    {"a named pipe as the scenario",
     [](const Folder& f) {
       // A plain open for reading blocks on a pipe that nobody writes to, so the run has to learn
       // the file's type before it opens it.
       EXPECT_EQ(::mkfifo(f.file("s.json").c_str(), 0600), 0);
       return f.file("s.json");
     },
     kSimBadScenario, "s.json: is a named pipe, not a file"},
    {"a named pipe as a template",
     [](const Folder& f) {
       // mkfifo makes no parent folders, unlike Folder::write.
       fs::create_directories(f.file("assets/templates"));
       EXPECT_EQ(::mkfifo(f.file("assets/templates/Batu.json").c_str(), 0600), 0);
       return f.write("s.json", kTemplateScene);
     },
     kSimSceneFailed, "Batu.json: is a named pipe, not a file"},
    {"a folder as the scenario",
     [](const Folder& f) {
       fs::create_directories(f.file("s.json"));
       return f.file("s.json");
     },
     kSimBadScenario, "s.json: is a folder, not a file"},
    {"data folder path too long", [](const Folder& f) { return f.write("s.json", "{}"); }, kSimSceneFailed,
     "no data folder could be made"},
};

// Test names may hold only letters, digits and underscores, so "a step's value nested 100000 deep"
// becomes "a_step_s_value_nested_100000_deep". Two cases must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Cases, HostileScenario, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.what;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// Calls the command as a main function would, with writable arguments and a closing null pointer.
// Only stdout lands in printed.
int validate(const std::string& root, std::string& printed) {
  std::string arg0 = "validate";
  std::string arg1 = root;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  ::testing::internal::CaptureStdout();
  int status = runValidate(2, argv);
  printed = ::testing::internal::GetCapturedStdout();
  return status;
}

TEST(HostileValidate, odd_entries_in_the_assets_tree_are_reported_or_skipped_not_fatal) {
  Folder folder;
  folder.write("assets/templates/Batu.json", R"({"name": "Batu"})");
  fs::create_symlink("loop.json", folder.file("assets/templates/loop.json"));        // a link to itself
  fs::create_symlink("/nonexistent/x.json", folder.file("assets/templates/gone.json"));  // dangling
  ASSERT_EQ(::mkfifo(folder.file("assets/templates/Pipa.json").c_str(), 0600), 0);
  std::string printed;
  int status = validate(folder.file("assets"), printed);
  EXPECT_EQ(status, 0) << printed;
  EXPECT_NE(printed.find("1 files checked, 0 problems"), std::string::npos) << printed;
}

// Only a user without the right to search a folder meets this; root may search anything, so
// as root the validator runs as "nobody".
TEST(HostileValidate, a_folder_that_cannot_be_read_is_one_problem_line) {
  Folder folder;
  folder.write("assets/templates/Batu.json", R"({"name": "Batu"})");
  // Lies behind the locked folder, so it must not add to the count of checked files, which stays
  // at 1.
  folder.write("assets/templates/locked/Kunci.json", R"({"name": "Kunci"})");
  ::chmod(folder.file("assets").c_str(), 0755);
  ::chmod(folder.file("assets/templates").c_str(), 0755);
  ::chmod(folder.file("assets/templates/Batu.json").c_str(), 0644);
  ::chmod(folder.file("assets/templates/locked").c_str(), 0);
  std::string program = std::string(HANTU_BINARY_DIR) + "/src/app/hantu";
  std::string command = "'" + program + "' validate '" + folder.file("assets") + "' 2>&1";
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "running as root without setpriv";
    command = "setpriv --reuid=nobody --regid=nogroup --clear-groups " + command;
  }
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string printed;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) printed.append(buf, n);
  int status = ::pclose(p);
  // None of these texts means that the validator itself never got to work, for example because
  // setpriv was refused, and the test then has nothing to judge.
  if (printed.find("Permission denied") == std::string::npos && printed.find("cannot") == std::string::npos &&
      printed.find("1 files checked") == std::string::npos)
    GTEST_SKIP() << "the validator could not run as another user here: " << printed;
  ASSERT_TRUE(WIFEXITED(status)) << printed;
  EXPECT_EQ(WEXITSTATUS(status), 1) << printed;
  EXPECT_NE(printed.find("templates/locked: cannot be read (Permission denied)"), std::string::npos) << printed;
  EXPECT_NE(printed.find("1 files checked, 1 problem"), std::string::npos) << printed;
}

}  // namespace
}  // namespace hantu::runner_test
