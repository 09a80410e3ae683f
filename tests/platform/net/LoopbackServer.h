#pragma once
// A plain HTTP server on 127.0.0.1 for tests, started by the test itself on a port of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hantu::test {

// A plain HTTP server on 127.0.0.1 with a port of its own; `respond` turns the request line
// into the raw response, or into nothing to keep the connection open without answering.
class LoopbackServer {
 public:
  using Respond = std::function<std::string(const std::string& requestLine)>;

  explicit LoopbackServer(Respond respond) : respond_(std::move(respond)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 16);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    std::lock_guard lock(heldMutex_);
    for (int c : held_) close(c);
    close(fd_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }
  // Answers every connection held so far (a slow server finally replying); returns how many.
  int answerHeld(const std::string& response) {
    std::lock_guard lock(heldMutex_);
    int n = static_cast<int>(held_.size());
    for (int c : held_) {
      sendAll(c, response);
      close(c);
    }
    held_.clear();
    return n;
  }
  int held() {
    std::lock_guard lock(heldMutex_);
    return static_cast<int>(held_.size());
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      // A client that stops reading (over its size cap) must not hang the server.
      timeval limit{1, 0};
      setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd in{c, POLLIN, 0};
        if (poll(&in, 1, 1000) <= 0) break;
        ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      ++requests_;
      std::string response = respond_(request.substr(0, request.find("\r\n")));
      if (response.empty()) {
        std::lock_guard lock(heldMutex_);
        held_.push_back(c);
        continue;
      }
      sendAll(c, response);
      close(c);
    }
  }
  static void sendAll(int c, const std::string& response) {
    size_t sent = 0;
    while (sent < response.size()) {
      ssize_t n = send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }

  Respond respond_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex heldMutex_;
  std::vector<int> held_;
};


// A 200 response with a text body, with or without its length declared.
inline std::string ok(const std::string& body, bool withLength = true) {
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

}  // namespace hantu::test
