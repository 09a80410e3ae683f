/*
 * Checks that resetProcessState() runs the resets that modules register and puts the shared random
 * generator back to its default-seeded start.
 */
#include <gtest/gtest.h>

#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"

using namespace hantu;

namespace {
int moduleResets = 0;
const bool registered = registerProcessReset("test module", [] { ++moduleResets; });
}  // namespace

TEST(ProcessState, a_reset_runs_every_registered_module_reset_each_time) {
  ASSERT_TRUE(registered);
  // Counted from a baseline, since another test in the same process may have reset already.
  const int before = moduleResets;
  resetProcessState();
  resetProcessState();
  EXPECT_EQ(moduleResets, before + 2);
}

TEST(ProcessState, the_random_generator_draws_as_in_a_fresh_process_after_a_reset) {
  Random fresh;
  const uint32_t first = fresh.next(), second = fresh.next();
  Random::global().seed(99);
  Random::global().next();
  resetProcessState();
  EXPECT_EQ(Random::global().next(), first);
  EXPECT_EQ(Random::global().next(), second);
}
