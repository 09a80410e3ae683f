/*
 * Checks that a ValueWatch reads a named member of another object's component and raises events as
 * the value crosses its levels. The fixture watches a Gauge with levels at 200 and 100, whose
 * listeners write to heard. Calling set() changes the value and steps one frame, while some tests
 * call Check() directly; both then compare heard with the expected order. The last cases give the
 * watch names it cannot use.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ValueWatch.h"
#include "platform/core/World.h"

using namespace hantu;

namespace {

class Gauge : public Component {
 public:
  int Darah = 300;
  std::string Nama = "bos";
  float level() const { return level_; }
  void setLevel(float v) { level_ = v; }

 private:
  float level_ = 1;
};
HANTU_COMPONENT(Gauge) {
  t.field("Darah", &Gauge::Darah);
  t.field("Nama", &Gauge::Nama);
  t.property("level", &Gauge::level, &Gauge::setLevel);
}

class Watching : public ::testing::Test {
 protected:
  void SetUp() override {
    gauge = &world.createObject("Bos").addComponent<Gauge>();
    watch = &world.createObject("Pengamat").addComponent<ValueWatch>();
    watch->target = &gauge->object();
    watch->component = "Gauge";
    watch->field = "Darah";
    for (float v : {200.0f, 100.0f}) {
      ValueWatch::Level l;
      l.value = v;
      std::string n = std::to_string(static_cast<int>(v));
      // The text is captured by value because the listener is called long after this pass of the
      // loop has ended.
      l.onReached.addListener([this, n] { heard.push_back("reached " + n); });
      l.onLeft.addListener([this, n] { heard.push_back("left " + n); });
      watch->levels.push_back(std::move(l));
    }
  }
  void set(int darah) {
    gauge->Darah = darah;
    world.step(1.0f / 60.0f);
  }

  World world;
  Gauge* gauge = nullptr;
  ValueWatch* watch = nullptr;
  std::vector<std::string> heard;
};

TEST_F(Watching, raises_each_level_once_as_the_value_falls_to_it) {
  set(250);
  EXPECT_TRUE(heard.empty());
  set(200);
  EXPECT_EQ(heard, std::vector<std::string>{"reached 200"}) << "at the level counts";
  set(150);
  set(120);
  EXPECT_EQ(heard.size(), 1u);
  set(100);
  EXPECT_EQ(heard, (std::vector<std::string>{"reached 200", "reached 100"}));
}

TEST_F(Watching, a_jump_past_several_levels_raises_them_in_the_order_the_value_passes_them) {
  set(40);
  EXPECT_EQ(heard, (std::vector<std::string>{"reached 200", "reached 100"}));
  set(300);
  // Falling from 300 to 40 passes 200 first, while rising back passes 100 first, so the "left"
  // events come in the opposite order.
  EXPECT_EQ(heard, (std::vector<std::string>{"reached 200", "reached 100", "left 100", "left 200"}));
}

TEST_F(Watching, the_first_look_raises_the_levels_already_reached) {
  gauge->Darah = 150;
  watch->Check();
  EXPECT_EQ(heard, std::vector<std::string>{"reached 200"});
}

TEST_F(Watching, reads_properties_and_reals) {
  watch->field = "level";
  watch->levels.resize(1);
  // Only the threshold changes. The listener keeps the text it was built with, so reaching 0.5 is
  // still heard as "reached 200".
  watch->levels[0].value = 0.5f;
  gauge->setLevel(0.5f);
  watch->Check();
  EXPECT_EQ(heard, std::vector<std::string>{"reached 200"});
}

struct BadWatch {
  const char* name;
  const char* component;
  const char* field;
  const char* says;
};

class BadWatches : public Watching, public ::testing::WithParamInterface<BadWatch> {};

TEST_P(BadWatches, log_one_line_and_raise_nothing) {
  LogCapture log;
  watch->component = GetParam().component;
  watch->field = GetParam().field;
  // Zero lies below both levels, so a watch that could read the value would raise two events. Two
  // frames follow, and the single log line shows that the error is not repeated on each.
  gauge->Darah = 0;
  set(0);
  set(0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadWatches,
                         ::testing::Values(BadWatch{"no_such_component", "Meteran", "Darah", "names no component 'Meteran'"},
                                           BadWatch{"no_such_field", "Gauge", "Nyawa", "names no field 'Nyawa'"},
                                           BadWatch{"not_a_number", "Gauge", "Nama", "is not a number"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
