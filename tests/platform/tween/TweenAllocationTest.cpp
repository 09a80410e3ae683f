// Running tweens must not touch the heap once they are set up: thousands run every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "TweenTestSupport.h"
#include "TestSupport.h"

namespace {
// Limits the count to the measured frames, so setup and the test framework's own allocations stay
// out of it.
bool counting = false;
long allocations = 0;
}  // namespace

// Replaces the global operator new for the whole test program. It takes memory from malloc, as
// using new here would recurse, and asks for at least one byte because malloc(0) may return null.
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace hantu;

namespace {

long allocationsDuring(World& world, int frames) {
  allocations = 0;
  counting = true;
  hantu::test::frames(world, frames, 1 / 60.0f);
  counting = false;
  return allocations;
}

TEST(TweenAllocation, a_frame_of_running_tweens_allocates_nothing) {
  World world;
  // What a world without tweens allocates in 10 frames; 120 frames may then cost 12 times that and
  // no more.
  const long baseline = allocationsDuring(world, 10);
  float sink = 0;
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = world.createObject(hantu::test::numbered("T", i));
    Tween::scale(o, Vec3{2, 2, 2}, 0.5f).setLoopPingPong().setEase(Ease::OutBack);
    Tween::moveY(o, 3, 0.7f).setLoopIncrement();
    Tween::rotate(o, Vec3{0, 90, 0}, 0.3f).setLoopClamp();
    Tween::lookAt(o, {1, 0, 1}, 0.4f).setLoopPingPong();
    // A capture too big for std::function's inline buffer.
    Tween::value(o, 0, 1, 0.6f, [&sink, a = i, b = 2.0, c = 3.0](float v) { sink += v * a * b * c; })
        .setLoopClamp();
  }
  allocationsDuring(world, 5);  // lists settle into their capacity
  EXPECT_EQ(allocationsDuring(world, 120), baseline * 12);
  // Shows that the callbacks really ran during the measured frames.
  EXPECT_GT(sink, 0);
}

TEST(TweenAllocation, dropping_finished_tweens_allocates_nothing) {
  World empty;
  const long baseline = allocationsDuring(empty, 20);
  World world;
  // Durations run from 0.05 to 0.149 s, so all tweens finish within the 20 frames, about 0.33 s.
  for (int i = 0; i < 100; ++i) Tween::moveX(world.createObject("T"), 1, 0.05f + i * 0.001f);
  EXPECT_EQ(allocationsDuring(world, 20), baseline);
  EXPECT_EQ(world.need<TweenSystem>().runningCount(), 0u);
}

}  // namespace
