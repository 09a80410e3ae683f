#pragma once
// The files a scenario serves over plain HTTP on 127.0.0.1 while it runs, so that downloads
// can be played without the internet: each path answers with its status and text, every other
// path with 404. The server listens on a free port of the loopback interface only and serves
// nothing but the texts it was given.
#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace hantu {

struct ServedFile {
  int status = 200;
  std::string body;
};

class ScenarioServer {
 public:
  // Throws std::runtime_error when no loopback port can be opened.
  explicit ScenarioServer(std::map<std::string, ServedFile> files);
  ~ScenarioServer();
  ScenarioServer(const ScenarioServer&) = delete;
  ScenarioServer& operator=(const ScenarioServer&) = delete;

  // "http://127.0.0.1:PORT"
  const std::string& address() const { return address_; }

 private:
  void serve();
  void answer(int connection);

  std::map<std::string, ServedFile> files_;
  int listener_ = -1;
  std::string address_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace hantu
