/*
 * Checks what a button reports and how it is drawn while held by a finger or by its key. Tests lay
 * out boxes on a canvas, attach counting listeners, send input through the fixture and compare the
 * counts or the first entry of the draw list. Keys take effect in the frame() that follows them,
 * so every key change is followed by one.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"

using namespace hantu;
using hantu::test::Box;
using hantu::test::UiFixture;

namespace {
struct Counts {
  int press = 0, release = 0, click = 0;
};
// The listeners keep a reference to the counts, so these must exist for as long as the button can
// raise events. The button is returned so that a test can add listeners of its own after the
// counting ones.
Button& countingButton(SceneObject& o, Counts& n) {
  o.addComponent<Image>();
  Button& b = o.addComponent<Button>();
  b.onPress.addListener([&n] { ++n.press; });
  b.onRelease.addListener([&n] { ++n.release; });
  b.onClick.addListener([&n] { ++n.click; });
  return b;
}
}  // namespace

class ButtonHold : public UiFixture {};

TEST_F(ButtonHold, press_and_release_follow_the_finger_and_the_click_comes_on_release) {
  Canvas& canvas = makeCanvas();
  // Anchored to the top left corner, the box spans 100 to 200 across and 200 to 300 down, which
  // puts the touches at (150, 250) in its middle.
  RectTransform& box = makeBox(canvas, "Run", Box{{0, 1}, {0, 1}, {0, 1}, {100, -200}, {100, 100}});
  Counts n;
  countingButton(box.object(), n);
  press({150, 250});
  EXPECT_EQ(n.press, 1);
  EXPECT_EQ(n.release, 0);
  EXPECT_EQ(n.click, 0);
  release({150, 250});
  EXPECT_EQ(n.release, 1);
  EXPECT_EQ(n.click, 1);
}

TEST_F(ButtonHold, a_release_still_arrives_when_the_button_turns_unpressable_while_held) {
  Canvas& canvas = makeCanvas();
  RectTransform& box = makeBox(canvas, "Run", Box{{0, 1}, {0, 1}, {0, 1}, {100, -200}, {100, 100}});
  Counts n;
  Button& b = countingButton(box.object(), n);
  press({150, 250});
  // A listener that began something on press relies on the release to stop it, so that is still
  // owed. The click is an action and must not happen on a disabled button.
  b.setInteractable(false);
  release({150, 250});
  EXPECT_EQ(n.release, 1);
  EXPECT_EQ(n.click, 0);
}

TEST_F(ButtonHold, a_key_shortcut_presses_clicks_and_releases_its_button) {
  Canvas& canvas = makeCanvas();
  RectTransform& box = makeBox(canvas, "Jump", Box{});
  Counts n;
  countingButton(box.object(), n);
  box.object().addComponent<KeyShortcut>().key = std::string("J");
  frame();
  input->pressKey(Key::J);
  frame();
  // Unlike a finger, a key clicks in the same frame as it presses; letting go then adds just the
  // release.
  EXPECT_EQ(n.press, 1);
  EXPECT_EQ(n.click, 1);
  frame();
  EXPECT_EQ(n.click, 1) << "holding the key clicks once";
  input->releaseKey(Key::J);
  frame();
  EXPECT_EQ(n.release, 1);
}

// Escape on the pause button opens the menu, whose resume button also answers Escape: the
// press that opened the menu must not close it in the same frame, and the next press must.
TEST_F(ButtonHold, a_key_press_belongs_to_the_buttons_shown_before_it_not_to_those_it_shows) {
  Canvas& canvas = makeCanvas();
  RectTransform& open = makeBox(canvas, "Pause", Box{});
  RectTransform& close = makeBox(canvas, "Resume", Box{});
  Counts opened, closed;
  countingButton(open.object(), opened).onClick.addListener([&] {
    // Shows the menu's button before hiding its own, so the newly shown one is active while the
    // same key press is still being handled.
    close.object().setActive(true);
    open.object().setActive(false);
  });
  countingButton(close.object(), closed).onClick.addListener([&] {
    open.object().setActive(true);
    close.object().setActive(false);
  });
  open.object().addComponent<KeyShortcut>().key = std::string("Escape");
  close.object().addComponent<KeyShortcut>().key = std::string("Escape");
  frame();  // both have started once, so both are in this frame's updates from now on
  close.object().setActive(false);
  // Two presses make a round, one opening and one closing. In round 2 the first press brings
  // opened to 2 while closed stays at 1, and the second brings closed to 2. A press handled by
  // both buttons would put the counts ahead at once.
  for (int round = 1; round <= 3; ++round) {
    input->pressKey(Key::Escape);
    frame();
    // The key has to come up between presses, since holding it does not click again.
    input->releaseKey(Key::Escape);
    frame();
    EXPECT_EQ(opened.click, round) << "round " << round;
    EXPECT_EQ(closed.click, round - 1) << "round " << round;
    EXPECT_TRUE(close.object().activeSelf());
    input->pressKey(Key::Escape);
    frame();
    input->releaseKey(Key::Escape);
    frame();
    EXPECT_EQ(closed.click, round) << "round " << round;
    EXPECT_EQ(opened.click, round) << "round " << round;
    EXPECT_TRUE(open.object().activeSelf());
  }
}

// The look a player sees while holding a button, whether by finger or by its key.
TEST_F(ButtonHold, a_held_button_is_drawn_darker_by_finger_or_key_and_not_while_unpressable) {
  Canvas& canvas = makeCanvas();
  RectTransform& box = makeBox(canvas, "Attack", Box{{0, 1}, {0, 1}, {0, 1}, {100, -200}, {100, 100}});
  Counts n;
  Button& b = countingButton(box.object(), n);
  box.object().addComponent<KeyShortcut>().key = std::string("K");
  // Builds the draw list anew at every call, so it shows the state of that moment. Entry 0 is the
  // button's image, the one image on the canvas.
  auto drawn = [&] { return buildUiDrawList(world, Screen::size()).at(0).color; };
  const Color idle = drawn();
  press({150, 250});
  EXPECT_EQ(drawn(), b.pressedTint);
  EXPECT_LT(b.pressedTint.r, 0.7f) << "darker enough to see under a thumb";
  release({150, 250});
  EXPECT_EQ(drawn(), idle);

  input->pressKey(Key::K);
  frame();
  EXPECT_EQ(drawn(), b.pressedTint) << "held by its key";
  input->releaseKey(Key::K);
  frame();
  EXPECT_EQ(drawn(), idle);

  // The key is still pressed below, so this checks that the disabled tint takes precedence over
  // the pressed one.
  b.setInteractable(false);
  input->pressKey(Key::K);
  frame();
  EXPECT_EQ(drawn(), b.disabledTint) << "a greyed-out button does not look pressed";
}
