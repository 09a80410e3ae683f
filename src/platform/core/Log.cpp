/*
 * Sends each line to stderr, the log file and the listeners, all held in one process-wide state.
 * LogCapture is itself a listener, registered for exactly as long as it lives.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>

namespace hantu {
namespace {

struct LogState {
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::FILE* file = nullptr;
  bool echo = true;
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(LogKind kind) {
  switch (kind) {
    case LogKind::Developer: return "";
    case LogKind::Warning: return "warning: ";
    case LogKind::DesignerError: return "designer error: ";
  }
  return "";
}

}  // namespace

void Log::write(LogKind kind, std::string_view line) {
  LogState& s = state();
  std::string text(line);
  if (s.echo) std::fprintf(stderr, "%s%s\n", prefix(kind), text.c_str());
  if (s.file) {
    std::fprintf(s.file, "%s%s\n", prefix(kind), text.c_str());
    // Flushed per line so that the last lines survive a crash of the process.
    std::fflush(s.file);
  }
  // Copy: a listener may remove itself.
  auto listeners = s.listeners;
  // Ids only grow, so listeners run in the order they were added. One removed during this loop
  // still gets the current line; one added waits for the next.
  for (auto& [id, listener] : listeners) listener(kind, text);
}

int Log::addListener(Listener listener) {
  LogState& s = state();
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::removeListener(int id) { state().listeners.erase(id); }

bool Log::setFile(const std::string& path) {
  LogState& s = state();
  // The old file is closed before the new one is tried, so a failed open leaves no log file.
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::setEchoToStderr(bool echo) { state().echo = echo; }

// The listener keeps this object's address, so a capture must stay where it was built.
LogCapture::LogCapture()
    : id_(Log::addListener([this](LogKind kind, const std::string& text) {
        lines_.push_back({kind, text});
      })) {}

LogCapture::~LogCapture() { Log::removeListener(id_); }

bool LogCapture::contains(std::string_view fragment) const {
  for (const Line& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::count(LogKind kind) const {
  int n = 0;
  for (const Line& l : lines_) n += l.kind == kind;
  return n;
}

}  // namespace hantu
