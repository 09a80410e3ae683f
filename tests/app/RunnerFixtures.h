#pragma once
// Components for the runner's tests: every kind of field a path can walk through (lists,
// fixed arrays, records, object, transform and component references, properties, statics,
// a base class) and entry points of each argument kind.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Handle.h"
#include "platform/core/Subsystem.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace hantu::runner_test {

// Text behind a getter and setter, as the interface's labels hold it.
class RunnerLabel : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }
  int length() const { return static_cast<int>(text_.size()); }
  // Throws on an empty text, as game code behind a property may.
  std::string first() const { return std::string(1, text_.at(0)); }
  void setFirst(const std::string& f) { text_ = f + text_.substr(1); }

 private:
  std::string text_;
};

struct RunnerSlot {
  std::string Nama;
  int Jumlah = 0;
  Ref<RunnerLabel> Teks;
  Ref<SceneObject> Ikon;
};

enum class RunnerMode { Diam, Lari };

class RunnerBase : public Component {
 public:
  int BaseValue = 7;
  void Ping() { ++Pings; }
  int Pings = 0;
};

class RunnerDerived : public RunnerBase {
 public:
  std::string Extra = "lebih";
};

class RunnerHub : public Component {
 public:
  int Score = 0;
  float Speed = 1.5f;
  bool Ready = false;
  std::string Title = "Hantu";
  Vec3 Offset{1, 2, 3};
  Color Tint{1, 0.5f, 0.25f, 1};
  RunnerMode Mode = RunnerMode::Diam;
  std::vector<RunnerSlot> Slots;
  std::array<int, 3> Levels{};
  std::vector<Ref<RunnerHub>> Others;
  Ref<SceneObject> Panel;
  Ref<RunnerLabel> Teks;
  Ref<RunnerBase> Basis;
  TransformRef Anchor;
  EventHook OnDone;

  static int Counter;
  static std::vector<int> History;

  void AddScore(int n) { Score += n; }
  void AddSpeed(float s) { Speed += s; }
  void SetReady(bool r) { Ready = r; }
  void Say(std::string text);
  void Show(SceneObject* o);
  void Reset() { Score = 0; }
  // Two arguments, as camera events take a key and a time.
  void Grant(std::string why, int n);
  void Explode();
  void Warn(std::string text);
  // Adds a subsystem whose failure escapes the frame, as an engine fault would.
  void Break();
  void Finish() { OnDone.invoke(); }
};

class RunnerBrokenSystem : public Subsystem {
 public:
  void afterUpdate(World&) override;
};

// Counts its frames, to pin when steps run against the world's frames.
class RunnerTicker : public Component {
 public:
  int Frames = 0;
  int Started = 0;
  int LogAt = -1;  // frame on which it writes a developer line
  void start() override { ++Started; }
  void update() override;
};

// Draws from the process-wide generator and reads the saved progress when created, as game
// components do when their scene loads.
class RunnerDice : public Component {
 public:
  int Draw = -1;
  int Duit = -1;
  void onCreate() override;
  void Simpan(int duit);
};

// Asks for a rewarded video and keeps the answer: -1 none yet, 0 not watched, 1 watched.
class RunnerAdViewer : public Component {
 public:
  bool Available = false;
  int Watched = -1;
  void Tonton();
};

// Copies what the input system holds each frame, so tests can see what the runner fed it.
class RunnerInputProbe : public Component {
 public:
  Vec2 Joystick;
  Vec2 Drag;
  Vec2 Pointer;
  bool PointerHeld = false;
  int PointerPresses = 0;
  bool SpaceHeld = false;
  int SpacePresses = 0;
  int SpaceReleases = 0;
  void update() override;
};

}  // namespace hantu::runner_test
