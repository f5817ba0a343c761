// Counts the heap allocations of one frame of the whole game on the headless device. This test
// program replaces the global operator new, so that every allocation of the game is seen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/game/game_test_scene.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace liftload {
namespace {

// The allocations made while frame runs.
template <class Frame>
long AllocationsIn(Frame frame) {
  allocations = 0;
  counting = true;
  frame();
  counting = false;
  return allocations.load();
}

TEST(SteadyFrame, TheIdleTitleAllocatesNothing) {
  testing::GameTestScene game;
  game.Build();
  game.Advance(3.0f);  // past the splash, the title settled
  EXPECT_EQ(AllocationsIn([&] { game.Frame(); }), 0);
  // The building's people walk, queue and ride in every frame; only the demo's step once a
  // second and a ride's step make someone new or let someone go, so nearly every frame
  // allocates nothing.
  int framesThatAllocated = 0;
  for (int frame = 0; frame < 600; ++frame) {
    framesThatAllocated += AllocationsIn([&] { game.Frame(); }) > 0 ? 1 : 0;
  }
  // Ten seconds: the demo's ten steps and the rides they start, about two frames a second.
  EXPECT_LE(framesThatAllocated, 20);
}

// As a window's device has it: every frame described for drawing as well.
TEST(SteadyFrame, TheIdleTitleDescribedForAWindowAllocatesNothing) {
  testing::GameTestScene game;
  game.Build();
  game.device().KeepFrames();
  game.Advance(3.0f);
  ASSERT_NE(game.device().lastFrame(), nullptr);
  EXPECT_EQ(AllocationsIn([&] { game.Frame(); }), 0);
  int framesThatAllocated = 0;
  for (int frame = 0; frame < 600; ++frame) {
    framesThatAllocated += AllocationsIn([&] { game.Frame(); }) > 0 ? 1 : 0;
  }
  EXPECT_LE(framesThatAllocated, 20);
}

TEST(SteadyFrame, TheCounterSeesAnAllocation) {
  EXPECT_GE(AllocationsIn([] { delete new int(7); }), 1);
}

}  // namespace
}  // namespace liftload
