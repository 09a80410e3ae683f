/*
 * Checks that resetProcessState makes Progress let go of the store it was given and clears its
 * in-memory fallback.
 */
#include <gtest/gtest.h>

#include "platform/core/ProcessState.h"
#include "platform/store/Progress.h"
#include "platform/store/SettingsStore.h"

using namespace hantu;

TEST(Progress, a_process_reset_detaches_the_store_and_empties_the_fallback) {
  auto store = SettingsStore::openInMemory();
  Progress::use(nullptr);
  Progress::setInt("sisa", 4);  // into the in-memory fallback
  // "sisa" was written before this switch and stays in the fallback, so the reset must clear it
  // there.
  Progress::use(store.get());
  Progress::setInt("duit", 7);
  resetProcessState();
  EXPECT_NE(&Progress::store(), store.get());
  EXPECT_FALSE(Progress::hasKey("duit"));
  EXPECT_FALSE(Progress::hasKey("sisa"));
  EXPECT_EQ(store->getInt("duit"), 7);  // the store itself keeps what was written
}
