#pragma once
// Plays the states of an AnimatorController on one model: named states with clips, cross-fades,
// parameters and the controller's own transitions, the procedural motion of each clip, and
// the clip's animation events.
//
// Rules the game relies on:
//  - asking to play or cross-fade to the state already playing changes nothing (a state
//    asked for every frame keeps running); a one-shot state whose clip has run out counts as
//    finished, so asking for it again starts it over;
//  - an unknown or empty state name changes nothing and logs one warning per animator and
//    name;
//  - during a cross-fade the state faded to is the current one: its name, clip and clip
//    length are what the queries report, while the state faded from keeps running (and
//    raising its events) until the fade ends;
//  - animation events fire once per pass of a clip (again on each loop), from the animation
//    system's step; an event that changes the state, switches the animator off or deactivates
//    its object ends that frame's events, and the rest of them are not raised late;
//  - the state is kept while the animator is switched off or its object is inactive.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motion.h"
#include "platform/core/Component.h"

namespace hantu {

class Animator : public Component {
 public:
  // Designer fields.
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  // Starts `state` from its beginning, unless it is already playing.
  void play(std::string_view state, int layer = 0);
  // Jumps to `state` at a normalised time (0 is the start, 1 the end of the clip), whether
  // or not it is already playing.
  void playAt(std::string_view state, float normalizedTime, int layer = 0);
  // Fades from the current state to `state` over `seconds`.
  void crossFade(std::string_view state, float seconds, int layer = 0);
  void crossFadeInFixedTime(std::string_view state, float seconds, int layer = 0) {
    crossFade(state, seconds, layer);
  }
  // Fades over a fraction of the current state's length (1 s for a state without a clip).
  void crossFadeNormalized(std::string_view state, float fraction, int layer = 0);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  // Set until a transition that tests it is taken.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  // Queries about a layer (the first by default); "" or none without a controller.
  std::string currentStateName(int layer = 0) const;
  std::string currentClipName(int layer = 0) const;
  std::optional<float> currentClipLength(int layer = 0) const;
  // Seconds of the current state over its clip's length; past 1 once a one-shot has ended,
  // and counting passes of a loop. A state without a clip counts 1 s as its length.
  float normalizedTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  bool hasState(std::string_view state, int layer = 0) const;
  int layerCount() const;

  // Looks the motion parts up again and restarts in the default state with default
  // parameters; for code that builds a model's parts after giving it its controller. Parts
  // are otherwise looked up when the controller is bound: at creation, or at the first use
  // after `controller` changed.
  void rebind() { bind(); }

  // One frame of `seconds` (scaled game time); the animation system calls it.
  void advance(float seconds);

  // Entry points for event hooks and animation events, which pass one argument.
  void playEntry(std::string state) { play(state); }
  void crossFadeEntry(std::string state);
  void setTriggerEntry(std::string name) { setTrigger(name); }
  void resetTriggerEntry(std::string name) { resetTrigger(name); }
  // The first layer's current state, for the runner ("state").
  std::string stateEntry() const { return currentStateName(); }

  void onCreate() override;

 private:
  struct Playing {
    int state = -1;
    double time = 0;           // seconds into the state, growing past the clip's end
    double firedThrough = -1;  // events up to this (unwrapped) time have been raised
  };
  struct LayerRun {
    Playing current;
    Playing previous;
    bool fading = false;
    double fadeDuration = 0;
    double fadeElapsed = 0;
    uint64_t generation = 0;  // bumped by every change of state
    std::vector<std::vector<int>> parts;  // [state][motion channel] → index in pose_
  };

  bool ensureBound() const;
  void bind();
  int resolve(std::string_view state, int layer, const char* what) const;
  void changeState(int layer, int state, double fadeSeconds, std::optional<double> startNormalized);
  bool finished(const Playing& p, int layer) const;
  double stateLength(int layer, int state) const;
  // Advances one playing state and raises its events; false once something changed under it.
  bool step(int layer, bool previous, double seconds);
  void takeTransitions(int layer);
  void applyPose();
  int parameter(std::string_view name, ParameterType type, const char* what) const;
  void warnOnce(const std::string& key, const std::string& line) const;

  std::shared_ptr<AnimatorController> bound_;
  std::vector<LayerRun> layers_;
  std::vector<float> params_;
  PartPose pose_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace hantu
