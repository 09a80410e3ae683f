#pragma once
// The developer log: lines the game writes for its developers, designer errors found at run
// time, and engine warnings. Lines go to stderr, to an optional log file and to listeners (the
// runner turns them into output lines; tests collect them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hantu {

enum class LogKind {
  Developer,      // the game's own diagnostic lines
  Warning,        // the engine refusing or repairing something
  DesignerError,  // scene data the code cannot act on (a missing reference, a bad index)
};

class Log {
 public:
  using Listener = std::function<void(LogKind, const std::string&)>;

  static void developer(std::string_view line) { write(LogKind::Developer, line); }
  static void warning(std::string_view line) { write(LogKind::Warning, line); }
  static void designerError(std::string_view line) { write(LogKind::DesignerError, line); }
  static void write(LogKind kind, std::string_view line);

  // Returns an id for removeListener.
  static int addListener(Listener listener);
  static void removeListener(int id);

  // Appends every line to this file too (empty path: no file).
  static bool setFile(const std::string& path);
  static void setEchoToStderr(bool echo);
};

// Collects log lines while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogKind kind;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  int count(LogKind kind) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace hantu
