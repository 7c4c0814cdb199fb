// Scene changes give back what they take: over 200 changes through the first chapter's
// scenes the heap holds no more than after the first visit of each.
#include "game/app/GameApp.h"
#include "tests/game/scenes/Chapter1Run.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

namespace {

using testing_support::AllocationCounter;
using testing_support::Chapter1Scenes;
using testing_support::GameDriver;

TEST(SceneChangeMemory, TwoHundredChangesLeaveTheHeapAsTheFirstVisitsLeftIt) {
    GameDriver game;
    const auto& scenes = Chapter1Scenes();
    size_t next = 0;
    // The next scene of the chapter, entered as the end of a fade-out enters it, and its
    // fade-in played.
    auto change = [&] {
        game.App().SetState(scenes[next++ % scenes.size()].state);
        game.AdvanceMs(600);
        ASSERT_TRUE(game.Running());
    };
    game.EnterState(scenes[0].state);
    // Every scene once: what is kept for the whole game (pictures of the panels, the
    // scenes' saved states) is made here.
    for (size_t i = 0; i < scenes.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(change());
    const size_t before = AllocationCounter::LiveHeapBytes();
    for (int i = 0; i < 200; ++i) {
        ASSERT_NO_FATAL_FAILURE(change());
    }
    const size_t after = AllocationCounter::LiveHeapBytes();
    std::printf("heap after the first visits %zu bytes, after 200 more changes %zu\n", before, after);
    // Room for the allocator's own pools, far below one lost scene's pictures.
    EXPECT_LE(after, before + (1u << 20)) << "the heap grew by " << (after - before) << " bytes";
}

} // namespace
