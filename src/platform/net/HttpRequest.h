#pragma once
// One HTTP GET in flight. A timed sequence waits for it with `co_await untilDone(request)` and
// resumes on a later frame; once isDone(), the status, the body and the error can be read.
#include <atomic>
#include <string>

#include "platform/core/Sequence.h"

namespace hantu {

class HttpRequest final : public AsyncOperation {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  const std::string& url() const { return url_; }

  // Read these once isDone(); until then they are empty.
  // The HTTP status, or 0 when no response came.
  long status() const { return isDone() ? status_ : 0; }
  // The response text; empty whenever error() is not.
  const std::string& body() const { return isDone() ? body_ : empty(); }
  // Empty on success (a status of 200 to 299); else why it failed (a time-out, a refused
  // connection, a certificate, "HTTP 404" or any other status, a response over the size cap).
  const std::string& error() const { return isDone() ? error_ : empty(); }
  bool succeeded() const { return isDone() && error_.empty(); }
  // Failed without reaching any server: the host name did not resolve or nothing accepted the
  // connection. Usually a device without network, which a game has to expect.
  bool unreachable() const { return isDone() && unreachable_; }

  // The client's side: sets the outcome, then publishes it.
  void finish(long status, std::string body, std::string error, bool unreachable = false);

 private:
  static const std::string& empty();

  const std::string url_;
  long status_ = 0;
  std::string body_;
  std::string error_;
  bool unreachable_ = false;
  std::atomic<bool> done_{false};
};

}  // namespace hantu
