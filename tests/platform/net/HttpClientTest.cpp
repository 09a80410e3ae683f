#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpSystem.h"
#include "LoopbackServer.h"
#include "TestSupport.h"

extern char** environ;

using namespace hantu;
using namespace std::chrono_literals;
using hantu::test::LoopbackServer;
using hantu::test::ok;

namespace {

std::string status(int code, const std::string& extraHeaders = "") {
  return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: 9\r\nConnection: close\r\n" + extraHeaders +
         "\r\nnot found";
}

// The names file of the remote list panel, as the game expects it: a final line feed, a
// duplicate and a carriage return that belongs to a name.
const std::string kNames = "B\nA\nB\r\nC\n";

LoopbackServer::Respond site() {
  return [](const std::string& line) -> std::string {
    if (line.rfind("GET /tavrodev/data.txt ", 0) == 0) return ok(kNames);
    if (line.rfind("GET /silent ", 0) == 0) return "";
    if (line.rfind("GET /big-declared ", 0) == 0) return ok(std::string((1 << 20) + 1, 'x'));
    if (line.rfind("GET /big-streamed ", 0) == 0) return ok(std::string(3 << 20, 'x'), false);
    if (line.rfind("GET /exactly-cap ", 0) == 0) return ok(std::string(1 << 20, 'y'));
    if (line.rfind("GET /moved ", 0) == 0) return status(302, "Location: /tavrodev/data.txt\r\n");
    if (line.rfind("GET /status/204 ", 0) == 0) return "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    if (line.rfind("GET /status/304 ", 0) == 0) return "HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n";
    if (line.rfind("GET /status/", 0) == 0) return status(std::stoi(line.substr(12)));
    if (line.rfind("GET /loop/", 0) == 0) {
      int n = std::stoi(line.substr(10));
      return status(302, "Location: /loop/" + std::to_string(n + 1) + "\r\n");
    }
    return status(404);
  };
}

// Waits in real time for a request made outside any world.
bool waitDone(const HttpRequest& r, std::chrono::milliseconds limit = 10s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!r.isDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  return r.isDone();
}

// The worker counts a transfer out just after it publishes the result, so a test that has
// seen the result waits a moment for the count.
bool settles(const HttpClient& http, std::chrono::milliseconds limit = 2s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (http.inFlight() != 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  return http.inFlight() == 0;
}

int closedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);  // nothing listens there now
  return ntohs(addr.sin_port);
}

class HttpFetch : public ::testing::Test {
 protected:
  LoopbackServer server{site()};
  HttpClient& http = HttpClient::instance();
};

TEST_F(HttpFetch, fetches_a_text_file_from_a_loopback_server) {
  auto r = http.get(server.url("/tavrodev/data.txt"));
  ASSERT_TRUE(waitDone(*r));
  EXPECT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->body(), kNames);
  EXPECT_TRUE(settles(http));
}

TEST_F(HttpFetch, an_error_status_fails_with_the_status_and_no_body) {
  auto r = http.get(server.url("/nothing.txt"));
  ASSERT_TRUE(waitDone(*r));
  EXPECT_FALSE(r->succeeded());
  EXPECT_EQ(r->status(), 404);
  EXPECT_EQ(r->error(), "HTTP 404");
  EXPECT_EQ(r->body(), "");
}

struct StatusCase {
  const char* label;
  const char* path;
  int maxRedirects;
  long status;
  const char* error;
};

class StatusTest : public HttpFetch, public ::testing::WithParamInterface<StatusCase> {};

// Only a success carries the file: a redirect that is not followed, an empty success and an
// informational or odd status are told apart from the names file.
TEST_P(StatusTest, only_a_status_of_200_to_299_delivers_the_body) {
  const StatusCase& c = GetParam();
  HttpOptions o;
  o.maxRedirects = c.maxRedirects;
  auto r = http.get(server.url(c.path), o);
  ASSERT_TRUE(waitDone(*r));
  EXPECT_EQ(r->status(), c.status);
  EXPECT_EQ(r->error(), c.error);
  EXPECT_FALSE(r->unreachable()) << "a server answered";
  if (*c.error) {
    EXPECT_EQ(r->body(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Statuses, StatusTest,
                         ::testing::Values(StatusCase{"ok", "/tavrodev/data.txt", 5, 200, ""},
                                           StatusCase{"no_content", "/status/204", 5, 204, ""},
                                           StatusCase{"redirect_not_followed", "/moved", 0, 302, "HTTP 302"},
                                           StatusCase{"not_modified", "/status/304", 5, 304, "HTTP 304"},
                                           StatusCase{"server_error", "/status/500", 5, 500, "HTTP 500"},
                                           StatusCase{"beyond_the_known_codes", "/status/299", 5, 299, ""},
                                           StatusCase{"just_past_success", "/status/300", 0, 300, "HTTP 300"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HttpFetch, a_server_that_never_answers_times_out) {
  HttpOptions o;
  o.timeout = 300ms;
  auto started = std::chrono::steady_clock::now();
  auto r = http.get(server.url("/silent"), o);
  ASSERT_TRUE(waitDone(*r));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_NE(r->error().find("Timeout"), std::string::npos) << r->error();
  EXPECT_EQ(r->status(), 0);
  EXPECT_EQ(r->body(), "");
  EXPECT_FALSE(r->unreachable()) << "a server took the connection";
}

TEST_F(HttpFetch, a_closed_port_is_a_refused_connection) {
  auto r = http.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/tavrodev/data.txt");
  ASSERT_TRUE(waitDone(*r));
  EXPECT_NE(r->error().find("connect"), std::string::npos) << r->error();
  EXPECT_EQ(r->body(), "");
  EXPECT_TRUE(r->unreachable());
}

struct Oversize {
  const char* label;
  const char* path;
};

class BodyCapTest : public HttpFetch, public ::testing::WithParamInterface<Oversize> {};

TEST_P(BodyCapTest, a_body_over_the_cap_fails_with_nothing_kept) {
  auto r = http.get(server.url(GetParam().path));
  ASSERT_TRUE(waitDone(*r));
  EXPECT_EQ(r->error(), "the response is larger than 1048576 bytes");
  EXPECT_EQ(r->body(), "");
}

INSTANTIATE_TEST_SUITE_P(Responses, BodyCapTest,
                         ::testing::Values(Oversize{"declared_length", "/big-declared"},
                                           Oversize{"no_length_given", "/big-streamed"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HttpFetch, a_body_of_exactly_the_cap_is_kept) {
  auto r = http.get(server.url("/exactly-cap"));
  ASSERT_TRUE(waitDone(*r));
  EXPECT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->body().size(), size_t{1} << 20);
}

TEST_F(HttpFetch, redirects_are_followed_up_to_a_limit) {
  auto moved = http.get(server.url("/moved"));
  ASSERT_TRUE(waitDone(*moved));
  EXPECT_EQ(moved->body(), kNames);
  HttpOptions o;
  o.maxRedirects = 3;
  auto loop = http.get(server.url("/loop/0"), o);
  ASSERT_TRUE(waitDone(*loop));
  EXPECT_NE(loop->error().find("redirect"), std::string::npos) << loop->error();
  EXPECT_EQ(server.requests(), 2 + 4) << "the first request and three redirects";
}

struct Refused {
  const char* label;
  const char* url;
};

class RefusedAddressTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedAddressTest, fails_at_once_without_a_transfer) {
  auto r = HttpClient::instance().get(GetParam().url);
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error().rfind("refused: ", 0), 0u) << r->error();
  EXPECT_FALSE(r->unreachable()) << "an address we refuse is a fault to hear about";
  EXPECT_TRUE(settles(HttpClient::instance()));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RefusedAddressTest,
    ::testing::Values(Refused{"file", "file:///etc/passwd"}, Refused{"ftp", "ftp://127.0.0.1/x"},
                      Refused{"script", "javascript:alert(1)"}, Refused{"empty", ""},
                      Refused{"no_scheme", "127.0.0.1/tavrodev/data.txt"}, Refused{"space", "http://a b/"},
                      Refused{"newline", "http://host/\r\nX-Evil: 1"}, Refused{"no_host", "https:///path"},
                      Refused{"user_in_address", "https://user:secret@host/"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HttpAddress, log_lines_drop_the_query) {
  EXPECT_EQ(redactUrl("https://h/p?token=abc#x"), "https://h/p?…");
  EXPECT_EQ(redactUrl("https://h/p"), "https://h/p");
}

TEST_F(HttpFetch, shutting_down_cancels_transfers_in_flight) {
  auto r = http.get(server.url("/silent"));
  std::this_thread::sleep_for(50ms);
  http.shutdown();
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "cancelled");
  auto again = http.get(server.url("/tavrodev/data.txt"));
  ASSERT_TRUE(waitDone(*again));
  EXPECT_TRUE(again->succeeded()) << "the worker starts again";
}

// On the frame loop -------------------------------------------------------------------------

// Fetches in a timed sequence, as the remote list panel does.
class Fetcher : public Component {
 public:
  std::string url;
  std::string body, error;
  uint64_t askedFrame = 0, resumedFrame = 0;
  bool finished = false;
  int callbacks = 0;

  Sequence fetch() {
    askedFrame = time().frameCount;
    auto request = HttpClient::instance().get(*this, url);
    co_await untilDone(request);
    resumedFrame = time().frameCount;
    body = request->body();
    error = request->error();
    finished = true;
  }
};

class FrameLoop : public HttpFetch {
 protected:
  // Steps frames in real time until `done`, or gives up after ten seconds.
  bool stepUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.step(1.0f / 60);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  World world;
};

TEST_F(FrameLoop, a_sequence_awaits_the_download_and_resumes_on_a_later_frame) {
  auto& f = world.createObject("Panel").addComponent<Fetcher>();
  f.url = server.url("/tavrodev/data.txt");
  world.step(1.0f / 60);
  f.startSequence(f.fetch());
  EXPECT_FALSE(f.finished);
  ASSERT_TRUE(stepUntil([&] { return f.finished; }));
  EXPECT_GT(f.resumedFrame, f.askedFrame);
  EXPECT_EQ(f.body, kNames);
  EXPECT_EQ(f.error, "");
}

TEST_F(FrameLoop, a_download_that_fails_at_once_still_resumes_next_frame_with_an_empty_body) {
  auto& f = world.createObject("Panel").addComponent<Fetcher>();
  f.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/tavrodev/data.txt";
  LogCapture log;
  world.step(1.0f / 60);
  f.startSequence(f.fetch());
  ASSERT_TRUE(stepUntil([&] { return f.finished; }));
  EXPECT_GT(f.resumedFrame, f.askedFrame);
  EXPECT_EQ(f.body, "");
  EXPECT_FALSE(f.error.empty());
  EXPECT_EQ(log.count(LogKind::Warning), 0) << "no server to reach is no fault of the game";
  EXPECT_EQ(log.count(LogKind::Developer), 1) << "one line naming the component";
  EXPECT_TRUE(log.contains("Panel"));
  EXPECT_TRUE(log.contains("(no connection)"));
}

TEST_F(FrameLoop, a_callback_runs_once_on_a_later_frame) {
  auto& owner = world.createObject("Panel").addComponent<Fetcher>();
  int calls = 0;
  uint64_t calledFrame = 0;
  world.step(1.0f / 60);
  const uint64_t asked = world.time().frameCount;
  auto r = http.get(owner, "gopher://nowhere", [&](const HttpRequest& req) {
    ++calls;
    calledFrame = world.time().frameCount;
    EXPECT_FALSE(req.succeeded());
  });
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(calls, 0) << "not on the frame that asked";
  hantu::test::frames(world, 5, 1.0f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledFrame, asked + 1);
  EXPECT_EQ(world.subsystem<HttpSystem>()->watching(), 0u);
}

TEST_F(FrameLoop, a_callback_whose_component_is_gone_is_dropped) {
  SceneObject& panel = world.createObject("Panel");
  auto& owner = panel.addComponent<Fetcher>();
  int calls = 0;
  HttpOptions o;
  o.timeout = 200ms;
  auto r = http.get(owner, server.url("/silent"), [&](const HttpRequest&) { ++calls; }, o);
  world.destroy(panel);
  ASSERT_TRUE(stepUntil([&] { return r->isDone(); }));
  hantu::test::frames(world, 3, 1.0f / 60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(world.subsystem<HttpSystem>()->watching(), 0u);
}

TEST_F(FrameLoop, a_sequence_cancelled_while_waiting_never_resumes) {
  auto& f = world.createObject("Panel").addComponent<Fetcher>();
  f.url = server.url("/silent");
  f.startSequence(f.fetch());
  world.step(1.0f / 60);
  f.object().setActive(false);
  hantu::test::frames(world, 10, 1.0f / 60);
  EXPECT_FALSE(f.finished);
}

// HTTPS -------------------------------------------------------------------------------------

// Runs a program with arguments (no shell), its output discarded; returns its pid.
pid_t spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int runToEnd(const std::vector<std::string>& args) {
  pid_t pid = spawn(args);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* kHttpsServer = R"(
import http.server, os, ssl, sys
cert, key, portfile, redirect = sys.argv[1:5]
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == '/down':
            self.send_response(302)
            self.send_header('Location', redirect)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        body = b'aman\n'
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + '.part', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + '.part', portfile)
server.serve_forever()
)";

// A TLS server with a certificate of its own making (for 127.0.0.1), shared by the suite.
class HttpsFetch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("hantu-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    cert_ = (dir_ / "cert.pem").string();
    std::string key = (dir_ / "key.pem").string();
    if (runToEnd({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", key, "-out", cert_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                  "subjectAltName=IP:127.0.0.1"}) != 0)
      return;
    plain_ = std::make_unique<LoopbackServer>(site());
    std::string portFile = (dir_ / "port").string();
    pid_ = spawn({"python3", "-c", kHttpsServer, cert_, key, portFile, plain_->url("/tavrodev/data.txt")});
    for (int i = 0; i < 500 && pid_ > 0 && !std::filesystem::exists(portFile); ++i) std::this_thread::sleep_for(10ms);
    std::ifstream in(portFile);
    in >> port_;
  }
  static void TearDownTestSuite() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    plain_.reset();
    std::filesystem::remove_all(dir_);
  }
  void SetUp() override {
    if (port_ == 0) GTEST_SKIP() << "openssl or python3 could not start a TLS server";
  }
  static std::string url(const std::string& path) { return "https://127.0.0.1:" + std::to_string(port_) + path; }

  static inline std::filesystem::path dir_;
  static inline std::string cert_;
  static inline pid_t pid_ = -1;
  static inline int port_ = 0;
  static inline std::unique_ptr<LoopbackServer> plain_;
};

TEST_F(HttpsFetch, a_self_signed_certificate_is_rejected) {
  auto r = HttpClient::instance().get(url("/data.txt"));
  ASSERT_TRUE(waitDone(*r));
  EXPECT_FALSE(r->succeeded());
  EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
  EXPECT_EQ(r->body(), "");
  EXPECT_FALSE(r->unreachable()) << "a server we do not trust is a warning, not an offline device";
}

TEST_F(HttpsFetch, the_same_server_is_accepted_when_its_certificate_is_trusted) {
  HttpOptions o;
  o.caFile = cert_;
  auto r = HttpClient::instance().get(url("/data.txt"), o);
  ASSERT_TRUE(waitDone(*r));
  EXPECT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->body(), "aman\n");
}

TEST_F(HttpsFetch, a_redirect_from_https_to_plain_http_is_not_followed) {
  HttpOptions o;
  o.caFile = cert_;
  auto r = HttpClient::instance().get(url("/down"), o);
  ASSERT_TRUE(waitDone(*r));
  EXPECT_NE(r->error().find("protocol"), std::string::npos) << r->error();
  EXPECT_EQ(r->body(), "");
  EXPECT_EQ(plain_->requests(), 0);
}

}  // namespace
