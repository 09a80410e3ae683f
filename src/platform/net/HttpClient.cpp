/*
 * Runs GETs on one libcurl worker thread and hands each outcome back through an HttpRequest shared
 * with the caller. get() checks the address, queues a job and wakes the worker; run() turns each
 * job into a Transfer, drives libcurl and finishes the request when its transfer ends. mutex_
 * guards the queue, the active count and the stop flag, while the transfers belong to the worker
 * alone. shutdown() joins the worker before it clears what is left.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/net/HttpSystem.h"

namespace hantu {

// Requests ------------------------------------------------------------------------------------

const std::string& HttpRequest::empty() {
  static const std::string none;
  return none;
}

// The outcome fields are plain members, so the release store must stay last: a thread whose
// acquire load in isDone() reads true then sees all of them complete.
void HttpRequest::finish(long status, std::string body, std::string error, bool unreachable) {
  status_ = status;
  error_ = std::move(error);
  unreachable_ = unreachable && !error_.empty();
  // Any error discards the body, so a 404 with an HTML page leaves body() empty.
  body_ = error_.empty() ? std::move(body) : std::string();
  done_.store(true, std::memory_order_release);
}

// Addresses -----------------------------------------------------------------------------------

namespace {

constexpr size_t kLongestAddress = 8192;

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 0x7F would be as plain char.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool startsWithScheme(const std::string& url, const char* scheme) {
  return lower(url.substr(0, std::char_traits<char>::length(scheme))) == scheme;
}

}  // namespace

// `why` is written only on refusal and keeps its old value when the address is accepted.
bool isWebAddress(const std::string& url, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (url.empty()) return refuse("the address is empty");
  if (url.size() > kLongestAddress) return refuse("the address is too long");
  // Bytes above 0x7F, such as UTF-8 text, pass this check.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return refuse("the address holds spaces or control characters");
  size_t hostStart;
  if (startsWithScheme(url, "https://"))
    hostStart = 8;
  else if (startsWithScheme(url, "http://"))
    hostStart = 7;
  else
    return refuse("only http and https addresses are allowed");
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  // user:password@host would put a secret in an address that gets logged.
  if (authority.find('@') != std::string::npos) return refuse("addresses with a user name are not allowed");
  if (authority.empty() || authority[0] == ':') return refuse("the address has no host");
  return true;
}

std::string redactUrl(const std::string& url) {
  size_t cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut) + "?…";
}

// The worker ---------------------------------------------------------------------------------

namespace {

// Lives on the heap because libcurl keeps pointers to it and to its error buffer, so its address
// must not change while the easy handle exists.
struct Transfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The min keeps the unsigned subtraction from wrapping. With a cap of 10 and 8 bytes held, 2 are
  // left, so a chunk of 3 stops the transfer and none of it is kept.
  if (bytes > t->cap - std::min(t->cap, t->body.size())) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, bytes);
  return bytes;
}

std::string tooLargeMessage(size_t cap) { return "the response is larger than " + std::to_string(cap) + " bytes"; }

// Sets up one transfer; an option that does not take (an old libcurl) fails the request rather
// than fetching without it.
std::unique_ptr<Transfer> prepare(const std::shared_ptr<HttpRequest>& request, const HttpOptions& o) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->cap = o.maxBodyBytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    request->finish(0, "", "could not start a transfer");
    return nullptr;
  }
  CURL* e = t->easy;
  const bool secure = startsWithScheme(request->url(), "https://");
  bool ok = true;
  // After the first option that fails, the rest are skipped and ok stays false.
  auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
  set(CURLOPT_URL, request->url().c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(t.get()));
  set(CURLOPT_WRITEFUNCTION, &onData);
  set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
  set(CURLOPT_ERRORBUFFER, t->error);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects)));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.caFile.empty()) set(CURLOPT_CAINFO, o.caFile.c_str());
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeout.count()));
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_USERAGENT, "Hantu/1");
  // The request is finished here, so the caller that gets null only has to lower the active count.
  if (!ok) {
    curl_easy_cleanup(e);
    request->finish(0, "", "this libcurl cannot apply the transfer's safety options");
    return nullptr;
  }
  return t;
}

void complete(Transfer& t, CURLcode result) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  // Tested before the general failure because a stop from onData reaches this point as a plain
  // write error, which would hide the real reason.
  if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    error = tooLargeMessage(t.cap);
  } else if (result != CURLE_OK) {
    error = curl_easy_strerror(result);
    if (t.error[0]) error += std::string(": ") + t.error;
  } else if (status < 200 || status > 299) {
    // Only a success carries the file: an error page, or a redirect left unfollowed, is not it.
    error = "HTTP " + std::to_string(status);
  }
  const bool unreachable = result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
                           result == CURLE_COULDNT_CONNECT;
  t.request->finish(status, std::move(t.body), std::move(error), unreachable);
}

}  // namespace

HttpClient& HttpClient::instance() {
  // libcurl and the TLS library under it are set up before the client exists, so that at exit
  // the client's destructor runs first and stops its worker while the TLS library can still
  // free what that thread holds; the other order leaves the worker's TLS state behind.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  static HttpClient client;
  return client;
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::ensureWorker() {
  // Under mutex_.
  if (worker_.joinable()) return;
  multi_ = curl_multi_init();
  stopping_ = false;
  worker_ = std::thread([this] { run(); });
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, const HttpOptions& options) {
  auto request = std::make_shared<HttpRequest>(url);
  std::string why;
  if (!isWebAddress(url, &why)) {
    request->finish(0, "", "refused: " + why);
    return request;
  }
  std::lock_guard lock(mutex_);
  ensureWorker();
  if (!multi_) {
    request->finish(0, "", "could not start the HTTP worker");
    return request;
  }
  queue_.push_back({request, options});
  // Counts queued and running requests alike; the worker lowers it as each one ends.
  ++active_;
  // Without the wake-up a new job could wait out the worker's poll, up to 250 ms.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return request;
}

std::shared_ptr<HttpRequest> HttpClient::get(Component& owner, const std::string& url,
                                             std::function<void(const HttpRequest&)> done, const HttpOptions& options) {
  // A refused address comes back already finished and is still watched, so its failure is logged
  // and `done` runs like any other.
  auto request = get(url, options);
  owner.world().need<HttpSystem>().watch(owner, request, std::move(done));
  return request;
}

size_t HttpClient::inFlight() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void HttpClient::shutdown() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) return;
    stopping_ = true;
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // Moved out so that the join happens without the lock: the worker takes mutex_ on each pass,
    // and joining while holding it would deadlock.
    worker = std::move(worker_);
  }
  worker.join();
  std::lock_guard lock(mutex_);
  // These jobs were never picked up by the worker; those it had started are cancelled at the end
  // of run().
  for (Job& j : queue_) j.request->finish(0, "", "cancelled");
  queue_.clear();
  active_ = 0;
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
}

void HttpClient::run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Transfer>> transfers;
  for (;;) {
    std::deque<Job> fresh;
    bool stop;
    {
      std::lock_guard lock(mutex_);
      stop = stopping_;
      // Taking the whole queue in one swap keeps the lock short, and prepare() then runs without
      // it.
      if (!stop) fresh.swap(queue_);
    }
    if (stop) break;
    for (Job& job : fresh) {
      std::unique_ptr<Transfer> t = prepare(job.request, job.options);
      if (!t) {
        std::lock_guard lock(mutex_);
        --active_;
        continue;
      }
      curl_multi_add_handle(multi, t->easy);
      transfers.push_back(std::move(t));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      // Copied now because the message is no longer valid once its handle is removed from the
      // multi handle.
      CURLcode result = msg->data.result;
      auto it = std::find_if(transfers.begin(), transfers.end(), [&](auto& t) { return t->easy == easy; });
      curl_multi_remove_handle(multi, easy);
      if (it != transfers.end()) {
        // Must come before the cleanup, since it reads the status from the easy handle.
        complete(**it, result);
        curl_easy_cleanup(easy);
        transfers.erase(it);
        std::lock_guard lock(mutex_);
        --active_;
      }
    }
    // Sleeps until a socket is ready, a wake-up arrives or 250 ms pass.
    curl_multi_poll(multi, nullptr, 0, 250, nullptr);
  }
  // Each easy handle leaves the multi handle before it is freed; shutdown() frees the multi handle
  // itself after the join.
  for (auto& t : transfers) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->request->finish(0, "", "cancelled");
  }
}

}  // namespace hantu
