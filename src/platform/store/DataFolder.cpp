/*
 * Chooses the user's data folder, creates it when missing and names the files inside it. An empty
 * string stands for "none" from env() up to userDataFolder(), so each step can fall through to the
 * next source.
 */
#include "platform/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace hantu {
namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string homeFolder() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

std::string defaultFolder() {
  std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "hantu").string();
  std::string home = homeFolder();
  if (home.empty()) return "";
  return (fs::path(home) / ".local" / "share" / "hantu").string();
}

std::string join(const std::string& folder, const char* file) { return (fs::path(folder) / file).string(); }

}  // namespace

std::string userDataFolder(const std::string& overrideFolder) {
  std::string folder = overrideFolder.empty() ? defaultFolder() : overrideFolder;
  if (folder.empty()) {
    Log::warning("no user data folder: neither XDG_DATA_HOME nor a home folder is known");
    return "";
  }
  // Every query takes an error code: a path too long, or under a folder the user may not
  // search, is a refusal to report, not an exception.
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return folder;
  // Only a missing folder goes on to be created; other errors end here.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    Log::warning("cannot use the user data folder " + folder + ": " + ec.message());
    return "";
  }
  ec.clear();
  fs::create_directories(folder, ec);
  // Applies to the last folder alone; parents made on the way keep the default permissions. A
  // folder that already existed was returned above with its permissions untouched.
  if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  // Kept apart from ec so that this last check cannot overwrite the error of a failed creation.
  std::error_code check;
  if (ec || !fs::is_directory(folder, check)) {
    Log::warning("cannot create the user data folder " + folder + ": " + (ec ? ec : check).message());
    return "";
  }
  return folder;
}

// Test the folder for empty first: joined to an empty one, the result is a bare file name relative
// to the working directory.
std::string progressStorePath(const std::string& folder) { return join(folder, "progress.db"); }
std::string logFilePath(const std::string& folder) { return join(folder, "hantu.log"); }

}  // namespace hantu
