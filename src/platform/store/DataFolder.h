#pragma once
// Where the game keeps its files for the current user: the saved progress store and the log.
#include <string>

namespace hantu {

// The per-user data folder, created (mode 0700) when missing: `overrideFolder` when not empty
// (the app's --data-dir), else $XDG_DATA_HOME/hantu when XDG_DATA_HOME is an absolute path (the
// XDG rule: a relative one is ignored), else $HOME/.local/share/hantu, with the home folder of
// the password database when HOME is unset. Returns an empty string, after one warning line,
// when the folder cannot be made.
std::string userDataFolder(const std::string& overrideFolder = {});

// The files inside a data folder.
std::string progressStorePath(const std::string& folder);  // <folder>/progress.db
std::string logFilePath(const std::string& folder);        // <folder>/hantu.log

}  // namespace hantu
