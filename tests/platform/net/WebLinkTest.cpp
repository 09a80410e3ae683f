/*
 * Puts openWebLink through its four outcomes: logged, opened, refused and failed. Tests install an
 * opener that takes the browser's place and then check the returned result together with what was
 * logged. With no opener installed, the call is expected to log the address, and an offscreen SDL
 * window makes no difference to that.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/net/WebLink.h"

using namespace hantu;

namespace {

class WebLinkTest : public ::testing::Test {
 protected:
  // The opener outlives the test that set it, and one below captures a local vector by reference.
  // Clearing it keeps later tests from calling into a dead frame and lets them reach the logging
  // path.
  void TearDown() override { setWebLinkOpener({}); }
};

TEST_F(WebLinkTest, without_a_window_it_logs_what_it_would_open) {
  LogCapture log;
  EXPECT_EQ(openWebLink("https://example.org/hantu?ref=menu"), WebLinkResult::Logged);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].kind, LogKind::Developer);
  // The query is cut from the log: "?ref=menu" must show up as "?…".
  EXPECT_TRUE(log.contains("would open https://example.org/hantu?…"));
}

struct Link {
  const char* label;
  const char* url;
  bool accepted;
};

const Link kLinks[] = {
    {"https", "https://example.org/page", true},
    {"http", "http://example.org", true},
    {"upper_case_scheme", "HTTPS://example.org/", true},
    {"file", "file:///etc/passwd", false},
    {"script", "javascript:alert(1)", false},
    {"mail", "mailto:someone@example.org", false},
    {"other_app", "intent://scan/#Intent;scheme=zxing;end", false},
    {"shell_characters", "https://example.org/ && rm -rf ~", false},
    {"empty", "", false},
    {"scheme_only", "https://", false},
};

class WebLinkAddressTest : public WebLinkTest, public ::testing::WithParamInterface<Link> {};

TEST_P(WebLinkAddressTest, only_web_addresses_reach_the_browser) {
  std::vector<std::string> opened;
  setWebLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  WebLinkResult result = openWebLink(GetParam().url);
  if (GetParam().accepted) {
    EXPECT_EQ(result, WebLinkResult::Opened);
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().url});
    EXPECT_TRUE(log.lines().empty());
  } else {
    EXPECT_EQ(result, WebLinkResult::Refused);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.count(LogKind::Warning), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Links, WebLinkAddressTest, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(WebLinkTest, a_browser_that_fails_is_reported_as_failed) {
  setWebLinkOpener([](const std::string&) { return false; });
  EXPECT_EQ(openWebLink("https://example.org"), WebLinkResult::Failed);
}

}  // namespace

namespace {

TEST_F(WebLinkTest, an_offscreen_window_counts_as_no_window) {
  // SDL picks its video driver when the subsystem starts, so this must come before
  // SDL_InitSubSystem.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  LogCapture log;
  EXPECT_EQ(openWebLink("https://example.org/"), WebLinkResult::Logged);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_TRUE(log.contains("would open https://example.org/"));
}

}  // namespace
