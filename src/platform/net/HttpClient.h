#pragma once
// Fetches text files over HTTP(S) without blocking the frame loop: transfers run on one worker
// thread (libcurl's multi interface) and results are read on the frame loop.
//
// Safety: certificates and host names are always checked; only http and https addresses are
// fetched, and a redirect from https never leads to plain http; redirects, the time a
// transfer may take and the size of the body are capped.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/HttpRequest.h"

namespace hantu {

class Component;

struct HttpOptions {
  std::chrono::milliseconds timeout{15000};  // the whole transfer
  std::chrono::milliseconds connectTimeout{8000};
  size_t maxBodyBytes = size_t{1} << 20;  // a larger response fails
  int maxRedirects = 5;
  // A file of trusted certificates used instead of the system's (a private server, tests).
  std::string caFile;
};

class HttpClient {
 public:
  static HttpClient& instance();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET. An address that is not http or https fails at once (the request is done
  // when this returns; a sequence waiting for it still resumes on the next frame).
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options = {});
  // The same for a component: a failure is logged naming it, and `done` (if any) runs once
  // on the frame loop of its world, on a frame after this one; it is dropped if the
  // component is gone by then.
  std::shared_ptr<HttpRequest> get(Component& owner, const std::string& url,
                                   std::function<void(const HttpRequest&)> done = {},
                                   const HttpOptions& options = {});

  // Ends every transfer (each fails with "cancelled") and stops the worker; the next get()
  // starts it again.
  void shutdown();
  size_t inFlight() const;

 private:
  HttpClient() = default;
  struct Job {
    std::shared_ptr<HttpRequest> request;
    HttpOptions options;
  };
  void ensureWorker();
  void run();

  mutable std::mutex mutex_;
  std::deque<Job> queue_;
  size_t active_ = 0;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, owned by the worker while it runs
  std::thread worker_;
};

// "https://host/path?secret" → "https://host/path?…": addresses in log lines lose their query.
std::string redactUrl(const std::string& url);
// Whether `url` is an http or https address we are willing to fetch or open; `why` says why not.
bool isWebAddress(const std::string& url, std::string* why = nullptr);

}  // namespace hantu
