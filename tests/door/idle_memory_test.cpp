// Memory given back before a long wait: the door loses nothing it holds, neither output not yet
// sent nor what its callers keep on the stack.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gatepost/comm.h>

#include "door/lowlevel/idle_memory.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/output_gathering.h"
#include "door/lowlevel/wait.h"
#include "tests/support/door_test.h"
#include "tests/support/memory_line.h"

namespace gatepost::testing {
namespace {

class IdleMemoryTest : public DoorTest {
 protected:
  void TearDown() override {
    GatherOutput(false);
    DoorTest::TearDown();
  }
};

// Grows the heap with blocks that are then freed, as drawing a screen does.
void GrowAndFreeHeap() {
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < 256; ++i)
    blocks.push_back(std::make_unique<char[]>(1000));
}

// A call that went far down the stack before the door waits.
[[gnu::noinline]] void ReachDeep() {
  volatile char deep[64 * 1024];
  for (std::size_t i = 0; i < sizeof deep; i += 512)
    deep[i] = 1;
}

// Gives memory back from `depth` calls below, each frame holding bytes of its own.
[[gnu::noinline]] bool GiveBackFromBelow(int depth) {
  volatile char frame[512];
  for (std::size_t i = 0; i < sizeof frame; ++i)
    frame[i] = static_cast<char>(depth + static_cast<int>(i));
  if (depth == 0) {
    GiveBackIdleMemory(kNoTimeLimit);
  } else if (!GiveBackFromBelow(depth - 1)) {
    return false;
  }
  for (std::size_t i = 0; i < sizeof frame; ++i) {
    if (frame[i] != static_cast<char>(depth + static_cast<int>(i))) return false;
  }
  return true;
}

TEST_F(IdleMemoryTest, OutputHeldForBothScreensIsSentWhole) {
  StartRemoteCall();
  const std::string screen(20000, 'x');
  GatherOutput(true);
  WriteString(screen);
  FlushGatheredOutput();
  WriteString("held");
  Console().Write("kept for the sysop");
  GrowAndFreeHeap();
  GiveBackIdleMemory(kNoTimeLimit);
  FlushGatheredOutput();
  EXPECT_EQ(line->sent, screen + "held");
  EXPECT_NE(console.find("kept for the sysop"), std::string::npos) << console;
}

// Long and unbounded waits give memory back; the stack of every caller of the wait is kept,
// however deep the wait and whatever earlier calls reached below it.
TEST_F(IdleMemoryTest, EveryFrameAboveTheWaitKeepsItsBytes) {
  volatile char mine[16 * 1024];
  for (std::size_t i = 0; i < sizeof mine; ++i)
    mine[i] = static_cast<char>(i * 7);
  for (int depth : {0, 1, 8, 40}) {
    GrowAndFreeHeap();
    ReachDeep();
    EXPECT_TRUE(GiveBackFromBelow(depth)) << depth;
  }
  for (std::size_t i = 0; i < sizeof mine; ++i)
    ASSERT_EQ(mine[i], static_cast<char>(i * 7)) << i;
}

int timesAlsoGivenBack = 0;

// The caller's kept screen lets go of its log when the door goes idle after drawing, and only
// then: a wait that follows no drawing costs nothing.
TEST_F(IdleMemoryTest, WhatTheKeptScreenGivesBackIsGivenOnceAScreenIsDrawn) {
  StartRemoteCall();
  timesAlsoGivenBack = 0;
  AlsoGiveBackWhenIdle([] { ++timesAlsoGivenBack; });
  GatherOutput(true);
  const auto draw = [](char glyph, std::size_t count) {
    WriteString(std::string(count, glyph));
    FlushGatheredOutput();
  };
  draw('x', 20000);
  GiveBackIdleMemory(kNoTimeLimit);
  GiveBackIdleMemory(kNoTimeLimit);
  GiveBackIdleMemory(500);
  EXPECT_EQ(timesAlsoGivenBack, 1);
  draw('y', 4000);
  GiveBackIdleMemory(5000);
  EXPECT_EQ(timesAlsoGivenBack, 2);
  AlsoGiveBackWhenIdle(nullptr);
  draw('z', 4000);
  GiveBackIdleMemory(kNoTimeLimit);
  EXPECT_EQ(timesAlsoGivenBack, 2);
  EXPECT_EQ(line->sent, std::string(20000, 'x') + std::string(4000, 'y') + std::string(4000, 'z'));
}

}  // namespace
}  // namespace gatepost::testing
