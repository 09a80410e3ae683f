/*
 * Answers GET requests on a loopback port from a fixed map of texts, one connection at a time on a
 * thread of its own. The constructor opens the listener and starts the thread, serve() waits for
 * connections, and answer() reads one request and replies. The map is left unchanged once the
 * thread runs, so it needs no lock; the atomic stop flag is how the destructor ends the loop.
 */
#include "app/ScenarioServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace hantu {

namespace {

constexpr size_t kLongestRequest = 16384;

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung up
// into an error return; otherwise SIGPIPE could end the whole process.
void sendAll(int connection, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// The path of "GET /path?query HTTP/1.1", without its query; empty for anything else.
std::string requestedPath(const std::string& request) {
  if (request.rfind("GET ", 0) != 0) return "";
  size_t end = request.find(' ', 4);
  if (end == std::string::npos) return "";
  std::string target = request.substr(4, end - 4);
  return target.substr(0, target.find_first_of("?#"));
}

}  // namespace

ScenarioServer::ScenarioServer(std::map<std::string, ServedFile> files) : files_(std::move(files)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("the scenario's server could not open a socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at 0, which lets the system pick a free one; getsockname then reads back
  // which it was.
  socklen_t len = sizeof addr;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || listen(listener_, 16) != 0) {
    close(listener_);
    throw std::runtime_error("the scenario's server could not listen on 127.0.0.1");
  }
  address_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  // Started last, when the listener is ready. A throw above therefore leaves no running thread
  // behind.
  thread_ = std::thread([this] { serve(); });
}

ScenarioServer::~ScenarioServer() {
  // The order matters: the listener is closed only after the join, because serve() still polls it.
  // The 20 ms poll bounds how long an idle server takes to notice the flag.
  stop_ = true;
  thread_.join();
  close(listener_);
}

void ScenarioServer::serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    answer(connection);
    close(connection);
  }
}

void ScenarioServer::answer(int connection) {
  timeval limit{2, 0};
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kLongestRequest) {
    pollfd in{connection, POLLIN, 0};
    // A client silent for two seconds is dropped without a reply, since it holds up the single
    // thread.
    if (poll(&in, 1, 2000) <= 0) return;
    ssize_t n = recv(connection, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  // The request may have stopped at the size limit; only its first line matters here. Anything but
  // a GET yields an empty path.
  auto it = files_.find(requestedPath(request));
  const ServedFile missing{404, "not found"};
  const ServedFile& file = it != files_.end() ? it->second : missing;
  sendAll(connection, "HTTP/1.1 " + std::to_string(file.status) + " " + reason(file.status) +
                          "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                          std::to_string(file.body.size()) + "\r\nConnection: close\r\n\r\n" + file.body);
}

}  // namespace hantu
