// The downloaded name list, fetched from a server on 127.0.0.1 that the test starts.
#include <chrono>
#include <thread>

#include "../game/GameFixture.h"
#include "../platform/net/LoopbackServer.h"
#include "enemies/Cek_Data.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Text.h"

using namespace game;
using namespace game::test;
using namespace std::chrono_literals;
using hantu::test::LoopbackServer;
using hantu::test::ok;
using nlohmann::json;

namespace {

// Lines B, A, B, C and a final line feed.
const std::string kNames = "B\nA\nB\nC\n";

// Tests load the scene with the panel off, switch it on to start a download, and wait on loads()
// before they read the label.
class NameList : public GameFixture {
 protected:
  NameList()
      : server([this](const std::string& line) -> std::string {
          // The space after the path is part of the prefix, so only this exact path matches.
          // `body` is read at each request, which lets a test change it after the server has
          // started.
          if (line.rfind("GET /tavrodev/data.txt ", 0) == 0) return ok(body);
          if (line.rfind("GET /lambat ", 0) == 0) return "";  // answered later, by the test
          return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        }) {}

  // The panel starts switched off, so each test sets its address first.
  void loadPanel() {
    json label = {{"name", "Daftar"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
    // Onload adds 1 to the hub's score when a load ends, which makes DataScore the count of
    // finished loads, failed ones included.
    json panel = {{"name", "PanelNama"},
                  {"active", false},
                  {"components",
                   {{{"type", "Cek_Data"},
                     {"Tulisan", "Layar/Daftar"},
                     {"Onload", {{{"target", "Hub"}, {"component", "DapatHadiah"}, {"call", "TambahScore"}, {"arg", 1}}}}}}}};
    load(json::array({{{"name", "Layar"}, {"components", {{{"type", "Canvas"}}}}, {"children", {label}}}, panel}));
  }
  Cek_Data& panel() { return *object("PanelNama").getComponent<Cek_Data>(); }
  std::string shown() { return object("Layar/Daftar").getComponent<hantu::Text>()->text(); }
  int loads() { return hub().DataScore; }

  // The address goes in before activation because enabling the panel is what starts the download.
  void open(const std::string& path = "/tavrodev/data.txt") {
    panel().url = server.url(path);
    object("PanelNama").setActive(true);
  }
  // Frames in real time until `done`, for at most ten seconds.
  bool stepUntil(const std::function<bool()>& done) {
    // The download takes real time while frames advance simulated time, so the limit uses a steady
    // clock and the short sleep leaves the server time to answer.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frames(1);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  bool loadsReach(int n) {
    return stepUntil([&] { return loads() >= n; });
  }

  // Must stay above `server`: members are built in order and destroyed in reverse, so the string
  // outlives the handler that reads it.
  std::string body = kNames;
  LoopbackServer server;
};

// The five pieces B, A, B, C and empty lose the second B, which leaves four entries numbered 1 to
// 4.
TEST_F(NameList, enabling_shows_the_loading_text_then_the_numbered_names_without_repeats) {
  loadPanel();
  open();
  EXPECT_EQ(shown(), "Sedang Memuat");
  ASSERT_TRUE(loadsReach(1));
  EXPECT_EQ(shown(), "1. B\n2. A\n3. C\n4. \n") << "the final line feed is an empty last entry";
  EXPECT_EQ(panel().DataNama, (std::vector<std::string>{"B", "A", "C", ""}));
  EXPECT_TRUE(log.contains(kNames)) << "the received text is logged";
}

// "Ani" stays in the list twice: the first keeps its carriage return and the last has none, so
// they differ as strings.
TEST_F(NameList, lines_split_at_line_feeds_only_and_keep_their_carriage_returns) {
  body = "Ani\r\nBudi\r\n\r\nAni\n";
  loadPanel();
  open();
  ASSERT_TRUE(loadsReach(1));
  EXPECT_EQ(panel().DataNama, (std::vector<std::string>{"Ani\r", "Budi\r", "\r", "Ani", ""}));
  EXPECT_EQ(shown(), "1. Ani\r\n2. Budi\r\n3. \r\n4. Ani\n5. \n");
}

struct OrderCase {
  const char* label;
  int id;
  const char* shown;
};

class NameListOrder : public NameList, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(NameListOrder, each_button_orders_the_list) {
  loadPanel();
  open();
  ASSERT_TRUE(loadsReach(1));
  const OrderCase& c = GetParam();
  panel().btn_Sort(c.id);
  // Ids 0 and 1 download again, so their result needs a second finished load. The other ids used
  // here redraw from the names already held.
  if (c.id <= 1) {
    EXPECT_EQ(shown(), "") << "a reload blanks the label until its download is in";
    ASSERT_TRUE(loadsReach(2));
  }
  EXPECT_EQ(shown(), c.shown);
}

// The starting names are B, A, C and empty. Reversed gives empty, C, B, A; ascending puts the
// empty entry first and descending puts it last.
INSTANTIATE_TEST_SUITE_P(Buttons, NameListOrder,
                         ::testing::Values(OrderCase{"file_order", 0, "1. B\n2. A\n3. C\n4. \n"},
                                           OrderCase{"reversed", 1, "1. \n2. C\n3. B\n4. A\n"},
                                           OrderCase{"ascending", 2, "1. \n2. A\n3. B\n4. C\n"},
                                           OrderCase{"descending", 3, "1. C\n2. B\n3. A\n4. \n"},
                                           OrderCase{"another_id_only_redraws", 7, "1. B\n2. A\n3. C\n4. \n"}),
                         [](const auto& info) { return std::string(info.param.label); });

// This body has no final line feed, so four names give exactly four entries.
TEST_F(NameList, names_sort_as_a_person_sorts_them_whatever_their_case) {
  body = "budi\nAni\ncitra\nBayu";
  loadPanel();
  open();
  ASSERT_TRUE(loadsReach(1));
  panel().btn_Sort(2);
  EXPECT_EQ(shown(), "1. Ani\n2. Bayu\n3. budi\n4. citra\n");
}

TEST_F(NameList, space_sorts_descending_without_showing_it_until_the_next_redraw) {
  loadPanel();
  open();
  ASSERT_TRUE(loadsReach(1));
  const std::string before = shown();
  input().tapKey(hantu::Key::Space);
  frames(2);
  EXPECT_EQ(panel().DataNama, (std::vector<std::string>{"C", "B", "A", ""}));
  EXPECT_EQ(shown(), before);
  // -1 picks no order and starts no download, so it only writes the names to the label in their
  // present order.
  panel().btn_Sort(-1);
  EXPECT_EQ(shown(), "1. C\n2. B\n3. A\n4. \n");
}

TEST_F(NameList, switching_the_panel_off_and_on_always_loads_again) {
  loadPanel();
  open();
  ASSERT_TRUE(loadsReach(1));
  const int requests = server.requests();
  object("PanelNama").setActive(false);
  object("PanelNama").setActive(true);
  EXPECT_EQ(shown(), "Sedang Memuat");
  EXPECT_TRUE(panel().DataNama.empty());
  ASSERT_TRUE(loadsReach(2));
  EXPECT_EQ(server.requests(), requests + 1);
  EXPECT_EQ(shown(), "1. B\n2. A\n3. C\n4. \n");
}

// Both failures end in the same label but are logged differently: an answered 404 gives a warning,
// a connection that cannot be made does not.
TEST_F(NameList, an_unreachable_server_or_an_error_page_shows_one_empty_entry_and_the_game_goes_on) {
  loadPanel();
  open("/tidak-ada.txt");
  ASSERT_TRUE(loadsReach(1));
  EXPECT_EQ(shown(), "1. \n") << "the error page's own text is not shown";
  EXPECT_EQ(log.count(hantu::LogKind::Warning), 1) << "one line naming the panel";
  EXPECT_TRUE(log.contains("PanelNama"));

  object("PanelNama").setActive(false);
  panel().url = "http://127.0.0.1:1/tavrodev/data.txt";  // nothing listens there
  // Drops the 404 warning, so the zero below counts only the second attempt.
  log.clear();
  object("PanelNama").setActive(true);
  ASSERT_TRUE(loadsReach(2));
  EXPECT_EQ(shown(), "1. \n");
  EXPECT_EQ(log.count(hantu::LogKind::Warning), 0) << "a device without network is not a fault";
  EXPECT_TRUE(log.contains("(no connection)"));
}

TEST_F(NameList, only_web_addresses_are_fetched) {
  loadPanel();
  panel().url = "file:///etc/passwd";
  object("PanelNama").setActive(true);
  ASSERT_TRUE(loadsReach(1));
  EXPECT_EQ(shown(), "1. \n");
  EXPECT_TRUE(log.contains("refused"));
}

TEST_F(NameList, a_second_load_runs_alongside_and_the_one_that_ends_last_is_shown) {
  loadPanel();
  open("/lambat");
  // The url may change only once the server holds the slow request; then the second load starts
  // while the first is still open.
  ASSERT_TRUE(stepUntil([&] { return server.held() == 1; }));
  panel().url = server.url("/tavrodev/data.txt");
  panel().btn_Sort(1);
  ASSERT_TRUE(loadsReach(1));
  EXPECT_EQ(shown(), "1. \n2. C\n3. B\n4. A\n");
  EXPECT_EQ(server.answerHeld(ok("Zaki\nYuni")), 1);
  ASSERT_TRUE(loadsReach(2));
  // Zaki before Yuni is file order: the reversal chosen for the second load does not carry over to
  // the first, although that one ends later.
  EXPECT_EQ(shown(), "1. Zaki\n2. Yuni\n");
}

}  // namespace
