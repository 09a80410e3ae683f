/*
 * Plays the entrance of a panel and its buttons and checks positions, scales and active flags at
 * chosen moments. panel() builds the JSON for a hidden panel, show() writes and opens the scene
 * and then activates the panel, and that activation is what starts the entrance. Tests look at the
 * prepared state before stepping a frame, then advance time with frames() or seconds(). Tests that
 * must change something between opening and showing write the scene themselves instead of calling
 * show().
 */
#include "../game/MenuFixture.h"
#include "game/UI_Control.h"
#include "presentation/AnimasiUI.h"

using namespace game::test;
using presentation::AnimasiUI;
using hantu::Vec3;

namespace {

// A panel at `position` with `count` buttons and an AnimasiUI set by `fields`; it starts
// hidden, so the test decides when it is first shown.
json panel(int count, const json& fields, Vec3 position = {}) {
  json buttons = json::array();
  json children = json::array();
  for (int i = 0; i < count; ++i) {
    std::string n = "Tombol" + std::to_string(i);
    // The path starts at the scene root, so these references depend on the object being named
    // Panel and having no parent.
    buttons.push_back("Panel/" + n);
    children.push_back({{"name", n}});
  }
  // Each button's tween lasts 0.2 s and the starts are 0.1 s apart, so n buttons need about (n -
  // 1) × 0.1 + 0.2 s; the waits in the tests are chosen to exceed that.
  json anim = {{"type", "AnimasiUI"}, {"Obj_TombolNya", buttons}, {"WaktuLamaAnimasi", 0.2}, {"WaktuAnimasi", 0.1},
               {"PilihanEase", "Linear"}};
  anim.update(fields);
  return {{"name", "Panel"},
          {"active", false},
          {"position", {position.x, position.y, position.z}},
          {"components", {anim}},
          {"children", children}};
}

}  // namespace

class PanelEntrance : public MenuFixture {
 protected:
  void show(int count, const json& fields, Vec3 position = {}) {
    // Jeda carries the UI_Control that the pause test uses to stop scaled time; it sits beside the
    // panel, so hiding the panel leaves it active.
    writeScene("Panel", json::array({panel(count, fields, position), {{"name", "Jeda"}, {"components", {{{"type", "UI_Control"}}}}}}));
    open("Panel");
    object("Panel").setActive(true);
  }
  hantu::Transform& button(int i) { return object("Panel/Tombol" + std::to_string(i)).transform(); }
  AnimasiUI& anim() { return component<AnimasiUI>("Panel"); }
};

TEST_F(PanelEntrance, buttons_grow_one_after_another_each_inactive_until_its_turn) {
  show(10, {{"ObjDisableMode", true}});
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(button(i).object().activeSelf()) << i;
    EXPECT_EQ(button(i).localScale(), Vec3(0, 0, 0)) << i;
  }
  // The first button starts on the next frame, each later one 0.1 s after the one before.
  frames(1);
  EXPECT_TRUE(button(0).object().activeSelf());
  EXPECT_FALSE(button(1).object().activeSelf());
  for (int i = 1; i < 10; ++i) {
    // At 60 frames a second 0.1 s is six frames: button i must still be off after five and on
    // after the sixth, which puts its start at frame 1 + 6i.
    frames(5);
    EXPECT_FALSE(button(i).object().activeSelf()) << "button " << i << " is not early";
    frames(1);
    EXPECT_TRUE(button(i).object().activeSelf()) << "button " << i << " starts 0.1 s after the one before";
  }
  // The last started 0.9 s after the first; its tween takes 0.2 s.
  seconds(0.25f);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(button(i).localScale(), Vec3(1, 1, 1)) << i;
}

TEST_F(PanelEntrance, sliding_buttons_start_700_above_the_panel_and_come_down_into_place) {
  show(2, {{"AnimasiPosisi", true}}, {0, 50, 0});
  // The start is the panel's own y plus 700, here 50 + 700 = 750, written as a local position; the
  // resting place is the button's original local zero.
  EXPECT_EQ(button(0).localPosition(), Vec3(0, 750, 0));
  EXPECT_EQ(button(1).localPosition(), Vec3(0, 750, 0));
  EXPECT_EQ(button(0).localScale(), Vec3(1, 1, 1)) << "sliding buttons keep their size";
  seconds(0.5f);
  EXPECT_EQ(button(0).localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(button(1).localPosition(), Vec3(0, 0, 0));
}

TEST_F(PanelEntrance, auto_close_hides_the_panel_on_its_first_showing_and_animates_from_the_second) {
  // Activation inside show() already counts as the first showing, so the panel is hidden again by
  // the time show() returns.
  show(3, {{"AutoClose", true}});
  EXPECT_FALSE(object("Panel").activeSelf()) << "hidden at once";
  EXPECT_FALSE(anim().AutoClose) << "the flag clears itself";
  seconds(0.5f);
  EXPECT_EQ(button(0).localScale(), Vec3(0, 0, 0)) << "prepared, not animated";
  object("Panel").setActive(true);
  EXPECT_TRUE(object("Panel").activeSelf());
  seconds(0.6f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(button(i).localScale(), Vec3(1, 1, 1)) << i;
}

TEST_F(PanelEntrance, the_panel_itself_pops_up_to_its_own_size_after_the_wait) {
  writeScene("Panel", json::array({panel(0, {{"DiriSendiri", true}, {"TungguDulu", true}, {"WaktuTunggu", 0.3}})}));
  open("Panel");
  // The scale has to be set before the first activation, because that is when SaveSize is taken.
  object("Panel").transform().setLocalScale({2, 2, 2});
  object("Panel").setActive(true);
  EXPECT_EQ(anim().SaveSize, Vec3(2, 2, 2)) << "remembered at the first showing";
  EXPECT_EQ(object("Panel").transform().localScale(), Vec3(0, 0, 0));
  seconds(0.25f);
  EXPECT_EQ(object("Panel").transform().localScale(), Vec3(0, 0, 0)) << "still waiting";
  // Brings the total to 0.55 s, past the 0.3 s wait plus the 0.2 s tween.
  seconds(0.3f);
  EXPECT_EQ(object("Panel").transform().localScale(), Vec3(2, 2, 2));
  // Shown again: from nothing to the remembered size, not to whatever scale it had then.
  object("Panel").setActive(false);
  object("Panel").setActive(true);
  EXPECT_EQ(object("Panel").transform().localScale(), Vec3(0, 0, 0));
  seconds(0.6f);
  EXPECT_EQ(object("Panel").transform().localScale(), Vec3(2, 2, 2));
}

TEST_F(PanelEntrance, a_sliding_panel_comes_back_down_to_its_own_place) {
  writeScene("Panel", json::array({panel(0, {{"DiriSendiri", true}, {"AnimasiPosisi", true}}, {0, 20, 0})}));
  open("Panel");
  object("Panel").setActive(true);
  // The panel's own y of 20 plus 700; the tween must end at 20 again, not at zero as it does for
  // the buttons.
  EXPECT_EQ(object("Panel").transform().localPosition(), Vec3(0, 720, 0));
  seconds(0.3f);
  EXPECT_EQ(object("Panel").transform().localPosition(), Vec3(0, 20, 0));
}

TEST_F(PanelEntrance, without_buttons_and_not_animating_itself_nothing_moves) {
  show(0, json::object());
  seconds(0.5f);
  EXPECT_EQ(object("Panel").transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(PanelEntrance, showing_again_during_the_entrance_starts_it_over) {
  show(4, {{"ObjDisableMode", true}});
  // By now button 1 has started, at about 0.1 s, so the second showing has to switch off buttons
  // that were already on.
  seconds(0.2f);
  EXPECT_TRUE(button(1).object().activeSelf());
  object("Panel").setActive(false);
  object("Panel").setActive(true);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(button(i).object().activeSelf()) << i;
  seconds(0.6f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(button(i).localScale(), Vec3(1, 1, 1)) << i;
}

TEST_F(PanelEntrance, children_are_collected_once_however_often_the_panel_is_shown) {
  // The empty list replaces the three paths from panel(), so the entries can only come from the
  // children. Collecting again at the second showing would give six.
  show(3, {{"Obj_TombolNya", json::array()}, {"AutoAmbilChild", true}});
  object("Panel").setActive(false);
  object("Panel").setActive(true);
  ASSERT_EQ(anim().Obj_TombolNya.size(), 3u);
  EXPECT_EQ(anim().Obj_TombolNya[2].get(), &button(2).object());
}

TEST_F(PanelEntrance, a_paused_game_freezes_the_entrance) {
  show(2, json::object());
  // Time stops before a frame has run, so the buttons must stay at the zero scale they were given
  // on activation.
  component<game::UI_Control>("Jeda").SetTime(0);
  seconds(1.0f);
  EXPECT_EQ(button(0).localScale(), Vec3(0, 0, 0)) << "its sequence and tweens wait in scaled time";
  component<game::UI_Control>("Jeda").SetTime(1);
  seconds(0.5f);
  EXPECT_EQ(button(1).localScale(), Vec3(1, 1, 1));
}

TEST_F(PanelEntrance, a_pause_menu_on_real_time_enters_while_the_game_is_paused) {
  writeScene("Panel", json::array({panel(2, {{"WaktuNyata", true}, {"TungguDulu", true}, {"WaktuTunggu", 0.2}})}));
  open("Panel");
  // Set before the panel is shown, so the wait, the sequence and the tweens all have to run on
  // real time. The second button ends at about 0.2 + 0.1 + 0.2 = 0.5 s, well inside the 0.75 s
  // stepped in total.
  world.time().timeScale = 0;
  object("Panel").setActive(true);
  seconds(0.15f);
  EXPECT_EQ(button(0).localScale(), Vec3(0, 0, 0)) << "the wait counts real time too";
  seconds(0.6f);
  EXPECT_EQ(button(0).localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(button(1).localScale(), Vec3(1, 1, 1));
}
