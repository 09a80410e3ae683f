/*
 * Drives coroutine sequences on components through World::step and checks when they resume, get
 * cancelled or fail. Sequenced logs a word at each stage of a coroutine, Fixture steps the world
 * and joins that log into one string, and the tests compare the string with the expected order.
 * The first part of a sequence runs inside startSequence, so the log has entries before the first
 * step. Later parts run only while the world steps.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

class Sequenced : public Component {
 public:
  std::vector<std::string> log;

  // The tag is taken by value so that the coroutine frame owns a copy. A reference to the caller's
  // temporary would dangle after the first wait.
  Sequence waitThen(float seconds, std::string tag) {
    log.push_back(tag + ".begin");
    co_await wait(seconds);
    log.push_back(tag + ".end");
  }
  Sequence twoWaits() {
    log.push_back("one");
    co_await wait(0.5f);
    log.push_back("two");
    co_await wait(0.5f);
    log.push_back("three");
  }
  Sequence stopsOwnSequences() {
    log.push_back("before");
    // This cancels the running sequence too, but its body goes on to the next co_await, so
    // "after-stop" is logged and "never" is not. The sequence started on the next line comes after
    // the stop and is not covered by it.
    stopAllSequences();
    startSequence(waitThen(0.1f, "late"));
    log.push_back("after-stop");
    co_await nextFrame();
    log.push_back("never");
  }
  Sequence outer() {
    log.push_back("outer.begin");
    co_await waitThen(0.2f, "inner");
    log.push_back("outer.end");
  }
  Sequence fails() {
    co_await nextFrame();
    throw std::runtime_error("bad index");
  }
};

struct Fixture {
  World world;
  Sequenced* seq;
  Fixture() { seq = &world.createObject("s").addComponent<Sequenced>(); }
  // Steps frames of dt until `seconds` of frame time have gone.
  void run(float seconds, float dt = 0.1f) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number does
    // not lose a frame: 0.5 / 0.1 gives 5.5, cut to 5.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    hantu::test::frames(world, frames, dt);
  }
  std::string joined() const {
    std::string out;
    for (auto& l : seq->log) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

}  // namespace

TEST(Sequence, runs_at_once_up_to_its_first_wait) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(1.0f, "a"));
  EXPECT_EQ(f.joined(), "a.begin");
}

TEST(Sequence, resumes_on_the_first_frame_with_enough_scaled_time) {
  Fixture f;
  f.seq->startSequence(f.seq->twoWaits());
  f.run(0.4f);
  EXPECT_EQ(f.joined(), "one");
  f.world.step(0.1f);  // 0.5 s gone
  EXPECT_EQ(f.joined(), "one two");
  f.run(0.5f);
  EXPECT_EQ(f.joined(), "one two three");
}

TEST(Sequence, sixty_frames_per_second_half_second_wait_resumes_on_frame_thirty) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(0.5f, "a"));
  for (int i = 1; i <= 30; ++i) {
    // Thirty steps of 1/60 add up to 0.5 s only within float rounding, yet the wait must end on
    // frame 30 and not one later.
    f.world.step(1.0f / 60.0f);
    EXPECT_EQ(f.seq->log.size(), i < 30 ? 1u : 2u) << "frame " << i;
  }
}

TEST(Sequence, wait_zero_resumes_next_frame_even_when_frozen) {
  Fixture f;
  f.world.time().timeScale = 0;
  f.seq->startSequence(f.seq->waitThen(0.0f, "a"));
  EXPECT_EQ(f.joined(), "a.begin");
  f.world.step(0.1f);
  EXPECT_EQ(f.joined(), "a.begin a.end");
}

TEST(Sequence, time_scale_zero_freezes_timed_waits) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(0.2f, "a"));
  f.world.time().timeScale = 0;
  // Fifty frames pass at scale 0 and none of them counts towards the 0.2 s. Two frames at scale 1
  // then complete the wait.
  f.run(5.0f);
  EXPECT_EQ(f.joined(), "a.begin");
  f.world.time().timeScale = 1;
  f.run(0.2f);
  EXPECT_EQ(f.joined(), "a.begin a.end");
}

TEST(Sequence, stop_all_cancels_and_a_cancelled_sequence_never_resumes) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(0.2f, "a"));
  f.seq->startSequence(f.seq->waitThen(0.3f, "b"));
  f.seq->stopAllSequences();
  f.run(1.0f);
  EXPECT_EQ(f.joined(), "a.begin b.begin");
  EXPECT_EQ(f.world.scheduler().count(), 0u);
}

TEST(Sequence, stopping_own_sequences_finishes_the_step_and_a_later_start_still_runs) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(0.1f, "earlier"));
  f.seq->startSequence(f.seq->stopsOwnSequences());
  f.run(1.0f);
  EXPECT_EQ(f.joined(), "earlier.begin before late.begin after-stop late.end");
}

TEST(Sequence, stop_by_handle_cancels_only_that_one) {
  Fixture f;
  SequenceHandle a = f.seq->startSequence(f.seq->waitThen(0.2f, "a"));
  f.seq->startSequence(f.seq->waitThen(0.2f, "b"));
  f.seq->stopSequence(a);
  f.run(0.3f);
  EXPECT_EQ(f.joined(), "a.begin b.begin b.end");
}

TEST(Sequence, deactivation_ends_sequences_but_switching_off_does_not) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(0.2f, "kept"));
  f.seq->setEnabled(false);
  f.run(0.3f);
  EXPECT_EQ(f.joined(), "kept.begin kept.end");

  f.seq->setEnabled(true);
  f.seq->startSequence(f.seq->waitThen(0.2f, "lost"));
  // Deactivating the object ends the sequence for good: switching it on again does not revive it,
  // so "lost.end" stays out of the log.
  f.seq->object().setActive(false);
  f.seq->object().setActive(true);
  f.run(0.5f);
  EXPECT_EQ(f.joined(), "kept.begin kept.end lost.begin");
}

TEST(Sequence, destruction_ends_sequences) {
  Fixture f;
  f.seq->startSequence(f.seq->waitThen(0.2f, "a"));
  f.world.destroy(*f.seq);
  // The step is shorter than the 0.2 s wait, so an empty scheduler here means the sequence was
  // ended by the destruction and did not simply finish.
  f.world.step(0.1f);
  EXPECT_EQ(f.world.scheduler().count(), 0u);
}

TEST(Sequence, nested_sequence_runs_as_part_of_the_outer_one) {
  Fixture f;
  f.seq->startSequence(f.seq->outer());
  EXPECT_EQ(f.joined(), "outer.begin inner.begin");
  // The outer sequence goes on in the same frame in which the inner one ends, with no extra frame
  // between them.
  f.run(0.2f);
  EXPECT_EQ(f.joined(), "outer.begin inner.begin inner.end outer.end");
}

TEST(Sequence, cancelling_the_outer_sequence_cancels_the_inner_one) {
  Fixture f;
  f.seq->startSequence(f.seq->outer());
  f.seq->stopAllSequences();
  f.run(0.5f);
  EXPECT_EQ(f.joined(), "outer.begin inner.begin");
}

TEST(Sequence, an_error_ends_only_that_sequence) {
  Fixture f;
  LogCapture captured;
  f.seq->startSequence(f.seq->fails());
  f.seq->startSequence(f.seq->waitThen(0.2f, "ok"));
  f.run(0.3f);
  EXPECT_TRUE(captured.contains("bad index"));
  EXPECT_EQ(f.joined(), "ok.begin ok.end");
}

namespace {
struct Flag : AsyncOperation {
  bool done = false;
  bool isDone() const override { return done; }
};
class Downloader : public Component {
 public:
  std::shared_ptr<Flag> op = std::make_shared<Flag>();
  int resumedAtFrame = -1;
  Sequence fetch() {
    // Setting the flag resumes nothing by itself; the wait ends during a later step, which is why
    // the test expects frame 3 after two idle frames.
    co_await untilDone(op);
    resumedAtFrame = static_cast<int>(time().frameCount);
  }
};
}  // namespace

TEST(Sequence, waits_for_an_asynchronous_operation_and_resumes_on_a_later_frame) {
  World world;
  auto& d = world.createObject("d").addComponent<Downloader>();
  d.startSequence(d.fetch());
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(d.resumedAtFrame, -1);
  d.op->done = true;
  world.step(0.1f);
  EXPECT_EQ(d.resumedAtFrame, 3);
}

TEST(Sequence, an_operation_wait_that_is_cancelled_lets_go_of_its_operation) {
  World world;
  auto& d = world.createObject("d").addComponent<Downloader>();
  // A weak pointer watches the owner count without adding to it.
  std::weak_ptr<Flag> held = d.op;
  d.startSequence(d.fetch());
  world.step(0.1f);
  EXPECT_EQ(held.use_count(), 2) << "the component and the waiting sequence";
  d.stopAllSequences();
  // Read before any further step: the cancelled coroutine must drop its share at once.
  EXPECT_EQ(held.use_count(), 1);
  d.op->done = true;
  world.step(0.1f);
  EXPECT_EQ(d.resumedAtFrame, -1);
}

namespace {
// Starts a sequence that waits a frame at a time from its first per-frame hook, while an
// earlier one (started before the first frame) does the same.
class FrameWaiter : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  bool startedLate = false;
  Sequence everyFrame(std::string name) {
    for (int i = 0;; ++i) {
      log->push_back(name + std::to_string(i));
      co_await nextFrame();
    }
  }
  void update() override {
    // The hook runs each frame, so without this guard every frame would start another "late"
    // sequence.
    if (startedLate) return;
    startedLate = true;
    startSequence(everyFrame("late"));
  }
};
}  // namespace

// A frame wait begun in a per-frame hook began before the waits that this frame's resumptions
// begin again, so from the next frame on it resumes ahead of them.
TEST(Sequence, frame_waits_resume_in_the_order_they_began) {
  World world;
  std::vector<std::string> log;
  auto& w = world.createObject("w").addComponent<FrameWaiter>();
  w.log = &log;
  w.startSequence(w.everyFrame("early"));
  world.step(0.1f);
  world.step(0.1f);
  world.step(0.1f);
  std::string joined;
  for (auto& l : log) joined += (joined.empty() ? "" : " ") + l;
  // Frame 1 gives late0 early1, frame 2 late1 early2, and frame 3 late2 early3; early0 was logged
  // before the first frame.
  EXPECT_EQ(joined, "early0 late0 early1 late1 early2 late2 early3");
}
