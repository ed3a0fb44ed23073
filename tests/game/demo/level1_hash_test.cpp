// The first level's end-to-end recording replays to the same world, bit for
// bit, including the pastry's and the checkpoints' own state.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "support/demo_run.hpp"

namespace {

uint64_t PlayToTheEnd() {
  tumbo_test::DemoRun run("Level1", "level1_end.json");
  run.Step(1080);
  return engine::WorldHash(run.world());
}

TEST(Level1Determinism, TheEndToEndRecordingReplayedTwiceGivesTheSameHash) {
  engine::LogCapture log;
  const uint64_t first = PlayToTheEnd();
  std::printf("Level1 world hash after 1080 frames: %016llx\n", static_cast<unsigned long long>(first));
  EXPECT_TRUE(log.Contains("Enter waypoint Finish")) << "the run reaches the end";
  EXPECT_EQ(PlayToTheEnd(), first);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
