/*
 * Builds an advertisement out of ordinary scene objects and turns its countdown or skip button
 * into a result. open() makes the panel, and the panel's update and skip both finish through
 * end(). An interstitial then destroys itself. A rewarded panel waits with its outcome until
 * rewardedVideoOutcome, polled by AdsSystem, reads it, destroys the panel and erases the entry in
 * showing_.
 */
#include "platform/ads/AdsPlaceholder.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hantu {

namespace {

// Over every canvas the game makes.
constexpr int kOverEverything = 30000;

// Both anchors and the pivot share one point, so size is the real size and position an offset from
// that point. Skip, with anchor {1, 1} and position {-40, -40}, has its corner 40 units inside the
// parent's corner on both axes.
RectTransform& box(World& world, SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& o = world.createObject(name, &parent.transform());
  RectTransform& r = o.addComponent<RectTransform>();
  r.setAnchorMin(anchor);
  r.setAnchorMax(anchor);
  r.setPivot(anchor);
  r.setAnchoredPosition(position);
  r.setSizeDelta(size);
  return r;
}

Text& label(SceneObject& o, const std::string& text, float size) {
  Text& t = o.addComponent<Text>();
  t.setText(text);
  t.setFontSize(size);
  return t;
}

// Rounds up, so 4.2 seconds reads 5 and 0 appears just when time is up; a last step below zero
// also reads 0.
std::string countdownText(bool rewarded, float seconds) {
  int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
  return rewarded ? "Hadiah dalam " + std::to_string(whole) + " detik" : "Tertutup dalam " + std::to_string(whole) + " detik";
}

}  // namespace

void AdPlaceholderPanel::update() {
  // A finished rewarded panel can still be updated before it is taken down; this keeps its result
  // and text fixed.
  if (outcome_) return;
  secondsLeft -= time().unscaledDeltaTime;
  if (Text* t = countdown.get()) t->setText(countdownText(rewarded, secondsLeft));
  if (secondsLeft <= 0) end(true);
}

// The first result stands: a click after the countdown has ended cannot turn a watched video into
// a skipped one.
void AdPlaceholderPanel::skip() {
  if (!outcome_) end(false);
}

void AdPlaceholderPanel::end(bool watched) {
  outcome_ = watched;
  // A rewarded panel stays until its report is taken, on this frame's pass of the ads system.
  if (!rewarded) world().destroy(object());
}

AdPlaceholderPanel& PlaceholderAds::open(World& world, bool rewarded, float seconds) {
  SceneObject& root = world.createObject("Ad Placeholder");
  // Without this a scene change during the advertisement would take the panel away, and a rewarded
  // video would count as not watched.
  world.keepAcrossScenes(root);
  Canvas& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = kOverEverything;

  // Full screen and a raycast target: nothing under the advertisement takes the pointer.
  SceneObject& back = world.createObject("Background", &root.transform());
  back.addComponent<RectTransform>().stretchToParent();
  back.addComponent<Image>().setColor({0.07f, 0.05f, 0.13f, 0.96f});

  RectTransform& title = box(world, root, "Title", {0.5f, 0.5f}, {0, 60}, {900, 120});
  label(title.object(), rewarded ? "Iklan (video berhadiah)" : "Iklan", 56).setColor({0.96f, 0.88f, 0.98f, 1});

  RectTransform& count = box(world, root, "Countdown", {0.5f, 0.5f}, {0, -60}, {900, 80});
  Text& countdown = label(count.object(), countdownText(rewarded, seconds), 36);
  countdown.setColor({1, 0.82f, 0.45f, 1});

  RectTransform& skipRect = box(world, root, "Skip", {1, 1}, {-40, -40}, {220, 90});
  skipRect.object().addComponent<Image>().setColor({0.55f, 0.32f, 0.5f, 1});
  Button& skip = skipRect.object().addComponent<Button>();
  SceneObject& skipLabel = world.createObject("Label", &skipRect.transform());
  skipLabel.addComponent<RectTransform>().stretchToParent();
  label(skipLabel, rewarded ? "Lewati" : "Tutup", 32).setColor({1, 0.95f, 0.9f, 1});

  AdPlaceholderPanel& panel = root.addComponent<AdPlaceholderPanel>();
  // Set here, before the panel's first update, because the member defaults describe a five-second
  // rewarded video.
  panel.rewarded = rewarded;
  panel.secondsLeft = seconds;
  panel.countdown = Ref<Text>(&countdown);
  // The listener holds a Ref, so a click that comes after the panel is gone does nothing.
  Ref<AdPlaceholderPanel> ref(&panel);
  skip.onClick.addListener(panel, [ref] {
    if (AdPlaceholderPanel* p = ref.get()) p->skip();
  });
  return panel;
}

// The returned panel is not recorded: an interstitial has no result to collect and removes itself.
void PlaceholderAds::showInterstitial(World& world) { open(world, false, interstitialSeconds_); }

void PlaceholderAds::startRewardedVideo(World& world, uint64_t id) {
  showing_[id] = {&world, Ref<AdPlaceholderPanel>(&open(world, true, videoSeconds_))};
}

// An empty result means still running, and the caller asks again. A finished video is handed out
// once: its entry is erased, so asking again for that id gives false.
std::optional<bool> PlaceholderAds::rewardedVideoOutcome(World&, uint64_t id) {
  auto it = showing_.find(id);
  if (it == showing_.end()) return false;
  AdPlaceholderPanel* panel = it->second.panel.get();
  // Closed by something else (a scene that destroyed it): not watched.
  std::optional<bool> outcome = panel ? panel->outcome() : std::optional<bool>(false);
  if (!outcome) return std::nullopt;
  if (panel) panel->world().destroy(panel->object());
  showing_.erase(it);
  return outcome;
}

// For a video whose asker is gone: the panel comes down at once and no result is kept.
void PlaceholderAds::forget(uint64_t id) {
  auto it = showing_.find(id);
  if (it == showing_.end()) return;
  if (AdPlaceholderPanel* panel = it->second.panel.get()) panel->world().destroy(panel->object());
  showing_.erase(it);
}

// Drops the entries so that no pointer to the ended world stays behind; the panels are not
// destroyed here.
void PlaceholderAds::worldEnded(World& world) {
  std::erase_if(showing_, [&](const auto& entry) { return entry.second.world == &world; });
}

// Null both for an unknown id and for a panel that has already been destroyed.
AdPlaceholderPanel* PlaceholderAds::panel(uint64_t id) const {
  auto it = showing_.find(id);
  return it == showing_.end() ? nullptr : it->second.panel.get();
}

HANTU_COMPONENT(AdPlaceholderPanel) {
  t.field("secondsLeft", &AdPlaceholderPanel::secondsLeft);
  t.field("rewarded", &AdPlaceholderPanel::rewarded);
  t.entry("Skip", &AdPlaceholderPanel::skip);
}

}  // namespace hantu
