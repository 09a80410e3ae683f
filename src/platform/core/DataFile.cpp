#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"

namespace hantu {
namespace {

std::string notAFile(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return "is a named pipe, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string sizeText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Thrown from inside the parser when the nesting is too deep; turned into a LoadError.
struct TooDeep {};

}  // namespace

std::string readDataFile(const std::string& path, size_t maxBytes) {
  // O_NONBLOCK: opening a named pipe with no writer returns at once instead of waiting; the
  // file's kind is then checked on what was opened, so a swap after a check cannot fool it.
  FileHandle fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) throw FileReadError(path + ": cannot be read (" + std::strerror(errno) + ")");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw FileReadError(path + ": cannot be read (" + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) throw FileReadError(path + ": " + notAFile(st));
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    throw FileReadError(path + ": is larger than " + sizeText(maxBytes));
  std::string text;
  text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // A file that grows while it is read is read up to the size it had, plus what fits the limit.
  while (true) {
    if (done == text.size()) {
      if (text.size() >= maxBytes + 1) throw FileReadError(path + ": is larger than " + sizeText(maxBytes));
      text.resize(std::min(maxBytes + 1, text.size() + 4096));
    }
    ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileReadError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) throw FileReadError(path + ": is larger than " + sizeText(maxBytes));
  text.resize(done);
  return text;
}

nlohmann::json parseDataJson(const std::string& text, const std::string& file) {
  using Json = nlohmann::json;
  Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text, limitDepth, true, /*ignore_comments=*/true);
  } catch (const TooDeep&) {
    throw LoadError(file + ": not valid JSON: values are nested deeper than " + std::to_string(kMaxJsonDepth));
  } catch (const Json::exception& e) {
    // The library's message carries line and column after its own "[json.exception...]" tag.
    std::string what = e.what();
    size_t tag = what.find("] ");
    if (tag != std::string::npos && what.rfind("[json.exception", 0) == 0) what = what.substr(tag + 2);
    throw LoadError(file + ": not valid JSON: " + what);
  }
}

}  // namespace hantu
