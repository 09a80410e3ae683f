/*
 * Plays a controller's states on one scene object, layer by layer. Each frame advance() steps the
 * state fading out and then the current one, raising their clip events, lets a transition change
 * the state, and at the end blends the motion into the bound parts. Calls by state name and
 * transitions both go through changeState(). The controller may be swapped at any time, so public
 * calls bind lazily before they use it; an event may even destroy the animator, so the stepping
 * code checks what is left after each one.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

namespace {
// A huge frame over a short loop would raise its events many times over; beyond this many
// passes in one frame only the last passes raise theirs.
constexpr long kMostPassesPerFrame = 8;
// A state starts out as if its events had been raised up to just before its start, so an event
// exactly at the start still counts as later: 0 is greater than -1e-9.
constexpr double kBeforeStart = 1e-9;
}  // namespace

void Animator::onCreate() {
  world().need<AnimationSystem>().add(*this);
  ensureBound();
}

// Binding -------------------------------------------------------------------------------------

bool Animator::ensureBound() const {
  // Const queries have to bind too, or they would answer from the controller used before a swap.
  if (controller != bound_) const_cast<Animator*>(this)->bind();
  return bound_ != nullptr;
}

// Starts over for the new controller: parameters go back to their defaults and layers to their
// default states, so nothing set earlier survives a swap. Without a controller both lists stay
// empty.
void Animator::bind() {
  pose_.restore();
  pose_.clear();
  bound_ = controller;
  layers_.clear();
  params_.clear();
  if (!bound_) return;
  for (const AnimatorParameter& p : bound_->parameters) params_.push_back(p.defaultValue);
  layers_.resize(bound_->layers.size());
  for (size_t l = 0; l < bound_->layers.size(); ++l) {
    const AnimatorLayer& def = bound_->layers[l];
    LayerRun& run = layers_[l];
    // One list of parts for each state, in the order of its clip's channels; applyPose() pairs
    // parts and channels by index. A state without a clip keeps an empty list.
    run.parts.resize(def.states.size());
    for (size_t s = 0; s < def.states.size(); ++s) {
      if (!def.states[s].clip) continue;
      for (const MotionChannel& c : def.states[s].clip->motion)
        run.parts[s].push_back(pose_.bind(object(), c.part, "animator on '" + object().path() + "'"));
    }
    run.current = {def.defaultState, 0, -kBeforeStart};
  }
}

// Names --------------------------------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& line) const {
  // insert() tells whether the key is new, so a call repeated every frame with the same bad name
  // logs one line.
  if (warned_.insert(key).second) Log::warning("animator on '" + object().path() + "': " + line);
}

// Gives the index of a state, or -1 after a warning, in which case callers leave the playing state
// alone. The layer is checked before it is used to index the controller's layers.
int Animator::resolve(std::string_view state, int layer, const char* what) const {
  if (!ensureBound()) {
    warnOnce("controller", "has no controller; " + std::string(what) + " '" + std::string(state) + "' is ignored");
    return -1;
  }
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    warnOnce("layer:" + std::to_string(layer), "has no layer " + std::to_string(layer));
    return -1;
  }
  const AnimatorLayer& def = bound_->layers[layer];
  if (state.empty()) {
    warnOnce("empty:" + std::to_string(layer), "was asked for a state with an empty name; it keeps playing '" +
                                                 currentStateName(layer) + "'");
    return -1;
  }
  int index = def.findState(state);
  if (index < 0)
    warnOnce("state:" + std::to_string(layer) + ":" + std::string(state),
             "has no state '" + std::string(state) + "'; it keeps playing '" + currentStateName(layer) + "'");
  return index;
}

// State changes ------------------------------------------------------------------------------

double Animator::stateLength(int layer, int state) const {
  if (state < 0) return 1;
  const AnimatorState& s = bound_->layers[layer].states[state];
  // A state without a clip counts as 1 s long, so its normalised time equals its seconds.
  return s.clip ? s.clip->length : 1.0;
}

bool Animator::finished(const Playing& p, int layer) const {
  if (p.state < 0) return true;
  const AnimatorState& s = bound_->layers[layer].states[p.state];
  // A loop, or a state without a clip, does not finish, so asking for it again by name leaves it
  // running.
  return s.clip && !s.clip->loop && p.time >= s.clip->length;
}

void Animator::changeState(int layer, int state, double fadeSeconds, std::optional<double> startNormalized) {
  LayerRun& run = layers_[layer];
  // Without a start moment, a request for the state already playing is ignored, so a call made
  // every frame does not hold it at its beginning; a one-shot that has run out starts again. A
  // given start, even 0, restarts it in any case.
  if (!startNormalized && state == run.current.state && !finished(run.current, layer)) return;
  // A start of 0.5 in a 2 s clip is 1 s. Negative values count as 0; values above 1 are kept and
  // put a loop into a later pass.
  double start = startNormalized ? std::max(0.0, *startNormalized) * stateLength(layer, state) : 0.0;
  if (fadeSeconds > 0 && run.current.state >= 0) {
    // A layer fades out one state at a time: a change during a fade drops the older state and
    // fades from the one that was coming in.
    run.previous = run.current;
    run.fading = true;
    run.fadeDuration = fadeSeconds;
    run.fadeElapsed = 0;
  } else {
    run.fading = false;
    run.previous = {};
  }
  run.current = {state, start, start - kBeforeStart};
  // step() compares this number to notice that an event has changed the state under it.
  ++run.generation;
}

void Animator::play(std::string_view state, int layer) {
  int s = resolve(state, layer, "play");
  if (s >= 0) changeState(layer, s, 0, std::nullopt);
}

void Animator::playAt(std::string_view state, float normalizedTime, int layer) {
  int s = resolve(state, layer, "play");
  if (s >= 0) changeState(layer, s, 0, normalizedTime);
}

void Animator::crossFade(std::string_view state, float seconds, int layer) {
  int s = resolve(state, layer, "cross-fade to");
  if (s >= 0) changeState(layer, s, std::max(0.0f, seconds), std::nullopt);
}

void Animator::crossFadeNormalized(std::string_view state, float fraction, int layer) {
  int s = resolve(state, layer, "cross-fade to");
  if (s < 0) return;
  int from = layers_[layer].current.state;
  // The fraction is of the state being left, not of the one being entered: 0.25 while a 2 s clip
  // plays fades over 0.5 s. With no current state the new one's length is used.
  changeState(layer, s, std::max(0.0f, fraction) * stateLength(layer, from >= 0 ? from : s), std::nullopt);
}

void Animator::crossFadeEntry(std::string state) {
  // The registered entry takes only a state name, so the fade time comes from the controller.
  float seconds = ensureBound() ? bound_->crossFadeSeconds : 0.0f;
  crossFade(state, seconds);
}

// Parameters ---------------------------------------------------------------------------------

namespace {
const char* typeName(ParameterType t) {
  switch (t) {
    case ParameterType::Bool: return "bool";
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

// Values of all types share one vector of floats, so this type check is what keeps getters and
// setters agreed on what a float means. Gives -1 after a warning; setters then do nothing and
// getters return false or 0.
int Animator::parameter(std::string_view name, ParameterType type, const char* what) const {
  if (!ensureBound()) {
    warnOnce("controller", "has no controller; " + std::string(what) + " '" + std::string(name) + "' is ignored");
    return -1;
  }
  int p = bound_->findParameter(name);
  if (p < 0) {
    warnOnce("param:" + std::string(name), "has no parameter '" + std::string(name) + "'");
    return -1;
  }
  if (bound_->parameters[p].type != type) {
    warnOnce("paramtype:" + std::string(name), "parameter '" + std::string(name) + "' is a " +
                                                   typeName(bound_->parameters[p].type) + ", not a " + typeName(type));
    return -1;
  }
  return p;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int p = parameter(name, ParameterType::Bool, "set"); p >= 0) params_[p] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
  int p = parameter(name, ParameterType::Bool, "read");
  return p >= 0 && params_[p] != 0;
}
void Animator::setFloat(std::string_view name, float value) {
  if (int p = parameter(name, ParameterType::Float, "set"); p >= 0) params_[p] = value;
}
float Animator::getFloat(std::string_view name) const {
  int p = parameter(name, ParameterType::Float, "read");
  return p >= 0 ? params_[p] : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
  // Stored as a float, which holds whole numbers exactly up to 16,777,216 in size.
  if (int p = parameter(name, ParameterType::Int, "set"); p >= 0) params_[p] = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
  int p = parameter(name, ParameterType::Int, "read");
  return p >= 0 ? static_cast<int>(params_[p]) : 0;
}
void Animator::setTrigger(std::string_view name) {
  // Stays set until a transition that tests it is taken or resetTrigger() clears it; setting it
  // twice before that counts once.
  if (int p = parameter(name, ParameterType::Trigger, "set"); p >= 0) params_[p] = 1;
}
void Animator::resetTrigger(std::string_view name) {
  if (int p = parameter(name, ParameterType::Trigger, "reset"); p >= 0) params_[p] = 0;
}

// Queries ------------------------------------------------------------------------------------

std::string Animator::currentStateName(int layer) const {
  if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return "";
  int s = layers_[layer].current.state;
  return s >= 0 ? bound_->layers[layer].states[s].name : "";
}

std::string Animator::currentClipName(int layer) const {
  if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return "";
  int s = layers_[layer].current.state;
  if (s < 0 || !bound_->layers[layer].states[s].clip) return "";
  return bound_->layers[layer].states[s].clip->name;
}

std::optional<float> Animator::currentClipLength(int layer) const {
  if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return std::nullopt;
  int s = layers_[layer].current.state;
  if (s < 0 || !bound_->layers[layer].states[s].clip) return std::nullopt;
  return bound_->layers[layer].states[s].clip->length;
}

float Animator::normalizedTime(int layer) const {
  if (!ensureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const Playing& p = layers_[layer].current;
  // Runs past 1, as time is not wrapped or held: 5 s into a 2 s clip gives 2.5, for a loop as well
  // as for a one-shot that has ended.
  return static_cast<float>(p.time / stateLength(layer, p.state));
}

bool Animator::isInTransition(int layer) const {
  return ensureBound() && layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].fading;
}

bool Animator::hasState(std::string_view state, int layer) const {
  return ensureBound() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
         bound_->layers[layer].findState(state) >= 0;
}

int Animator::layerCount() const { return ensureBound() ? static_cast<int>(layers_.size()) : 0; }

// The frame ----------------------------------------------------------------------------------

void Animator::advance(float seconds) {
  if (!ensureBound()) return;
  // A negative speed counts as 0, so it stops the animator instead of playing it backwards.
  const double dt = static_cast<double>(seconds) * std::max(0.0f, speed);
  Ref<Animator> self(this);
  const AnimatorController* controllerAtStart = bound_.get();
  for (size_t l = 0; l < layers_.size(); ++l) {
    const int layer = static_cast<int>(l);
    if (layers_[l].fading) {
      if (!step(layer, true, dt)) {
        // step() also gives false when an event merely changed this layer's state; then only this
        // layer is done for the frame. If the animator is gone, disabled or has another
        // controller, the whole advance ends without a pose. `self` is tested first because the
        // other tests read members.
        if (!self || bound_.get() != controllerAtStart || !isActiveAndEnabled()) return;
        continue;
      }
      LayerRun& run = layers_[l];
      run.fadeElapsed += dt;
      // A finished fade is dropped before the current state is stepped, so takeTransitions() may
      // already act in the same frame.
      if (run.fadeElapsed >= run.fadeDuration) {
        run.fading = false;
        run.previous = {};
      }
    }
    if (!step(layer, false, dt)) {
      if (!self || bound_.get() != controllerAtStart || !isActiveAndEnabled()) return;
      continue;
    }
    takeTransitions(layer);
  }
  applyPose();
}

// Moves one playing state on by `seconds` and raises the events whose moments were crossed. Gives
// false as soon as an event has destroyed or disabled the animator, swapped its controller or
// changed this layer's state; the caller must then not go on with this layer.
bool Animator::step(int layer, bool previous, double seconds) {
  Ref<Animator> self(this);
  const AnimatorController* controllerAtStart = bound_.get();
  const uint64_t generation = layers_[layer].generation;
  auto changed = [&] {
    // The order counts: members are read only while `self` lives, and the layer is indexed only
    // under the same controller, since another may have fewer layers.
    return !self || bound_.get() != controllerAtStart || layers_[layer].generation != generation ||
           !isActiveAndEnabled();
  };
  auto playing = [&]() -> Playing& { return previous ? layers_[layer].previous : layers_[layer].current; };

  const AnimatorState& state = bound_->layers[layer].states[playing().state];
  playing().time += seconds * state.speed;
  const double to = playing().time;
  const double from = playing().firedThrough;
  // Stored before any event is raised, so a call from within an event finds these moments already
  // marked. The maximum keeps the mark if time runs back, so moments already raised are not raised
  // again on the way forward.
  playing().firedThrough = std::max(from, to);
  if (!state.clip || state.clip->events.empty() || to <= from) return true;

  const AnimationClip& clip = *state.clip;
  const double length = clip.length;
  // A one-shot has pass 0 only; its time runs on past the end without raising its events again.
  long firstPass = 0, lastPass = 0;
  if (clip.loop) {
    // The mark just below 0 would round down to pass -1, where an event at the clip's end falls on
    // 0 s and would be raised at the very start.
    firstPass = from < 0 ? 0 : static_cast<long>(std::floor(from / length));
    // In a 0.5 s loop, going from 0.4 to 1.2 s covers passes 0 to 2. An event at 0.1 s falls on
    // 0.1, 0.6 and 1.1 s, and the last two are raised.
    lastPass = static_cast<long>(std::floor(to / length));
    firstPass = std::max(firstPass, lastPass - kMostPassesPerFrame);
  }
  // The clip is shared and outlives this call even if an event swaps the controller.
  std::shared_ptr<const AnimationClip> keep = state.clip;
  SceneObject& target = object();
  for (long pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& e : clip.events) {
      const double at = static_cast<double>(pass) * length + e.time;
      // Open at `from` and closed at `to`: the next step begins where this one ended, so a moment
      // on the border is raised once.
      if (at <= from || at > to) continue;
      // The event may have destroyed this animator, and warnOnce() uses its members.
      if (sendAnimationEvent(target, e.function, e.arg) == 0 && self)
        warnOnce("event:" + clip.name + ":" + e.function,
                 "the event '" + e.function + "' of clip '" + clip.name + "' reached no operation of that name");
      if (changed()) return false;
    }
  }
  return true;
}

void Animator::takeTransitions(int layer) {
  LayerRun& run = layers_[layer];
  // No transition starts during a fade; a trigger set meanwhile stays set and is looked at once
  // the fade is over.
  if (run.fading) return;
  const AnimatorLayer& def = bound_->layers[layer];
  // Order decides: the first transition that passes is taken and the rest are not looked at.
  for (const AnimatorTransition& t : def.transitions) {
    if (t.from >= 0 && t.from != run.current.state) continue;
    // A negative `from` means any state, but not the target itself; otherwise a condition that
    // stays true would restart it every time.
    if (t.from < 0 && t.to == run.current.state) continue;
    if (t.exitTime && normalizedTime(layer) < *t.exitTime) continue;
    // Without conditions this stays true, so a transition can depend on its exit time alone.
    bool pass = true;
    for (const TransitionCondition& c : t.conditions) {
      float v = params_[c.parameter];
      switch (c.test) {
        case TransitionCondition::Test::Equals: pass = pass && v == c.value; break;
        case TransitionCondition::Test::Greater: pass = pass && v > c.value; break;
        case TransitionCondition::Test::Less: pass = pass && v < c.value; break;
        case TransitionCondition::Test::Trigger: pass = pass && v != 0; break;
      }
    }
    if (!pass) continue;
    // Triggers are used up only when the transition is taken; one whose other conditions fail
    // keeps its trigger waiting.
    for (const TransitionCondition& c : t.conditions)
      if (c.test == TransitionCondition::Test::Trigger) params_[c.parameter] = 0;
    // A transition back into its own state starts it over.
    changeState(layer, t.to, t.duration, t.to == run.current.state ? std::optional<double>(0.0) : std::nullopt);
    // One transition per layer and frame, so a chain of states moves on by one link a frame at
    // most.
    return;
  }
}

void Animator::applyPose() {
  if (pose_.size() == 0) return;
  pose_.beginFrame();
  auto add = [&](int layer, const Playing& p, float weight) {
    if (p.state < 0 || weight <= 0) return;
    const AnimatorState& s = bound_->layers[layer].states[p.state];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const std::vector<int>& parts = layers_[layer].parts[p.state];
    const double length = clip.length;
    // One-shots hold their last pose; loops keep periodic motion continuous across passes and
    // restart one-way turns each pass.
    const double held = clip.loop ? p.time : std::min(p.time, length);
    // At 5 s into a 2 s clip, a loop has `held` 5 and `pass` 1, while a one-shot has 2 for both.
    const double pass = clip.loop ? std::fmod(p.time, length) : held;
    for (size_t i = 0; i < clip.motion.size(); ++i) {
      const MotionChannel& c = clip.motion[i];
      pose_.add(parts[i], evaluate(c, c.kind == MotionKind::Turn ? pass : held, length, weight));
    }
  };
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& run = layers_[l];
    const float layerWeight = bound_->layers[l].weight;
    float w = run.fading && run.fadeDuration > 0
                  ? static_cast<float>(std::clamp(run.fadeElapsed / run.fadeDuration, 0.0, 1.0))
                  : 1.0f;
    // The two weights add up to the layer's weight: 0.1 s into a 0.4 s fade the new state gets a
    // quarter of it and the old one three quarters.
    add(static_cast<int>(l), run.current, layerWeight * w);
    if (run.fading) add(static_cast<int>(l), run.previous, layerWeight * (1 - w));
  }
  pose_.apply();
}

// Events find entries by these strings, so a member can be renamed freely but changing a string
// breaks the data that uses it.
HANTU_COMPONENT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.entry("Play", &Animator::playEntry);
  t.entry("CrossFade", &Animator::crossFadeEntry);
  t.entry("SetTrigger", &Animator::setTriggerEntry);
  t.entry("ResetTrigger", &Animator::resetTriggerEntry);
  t.readOnly("state", &Animator::stateEntry);
}

}  // namespace hantu
