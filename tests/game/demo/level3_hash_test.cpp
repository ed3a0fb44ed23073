// The third level's end-to-end recording replayed twice gives the same world,
// bit for bit, after every contraption it works and at the end,
// including the knobs', the switch's and the sliding blocks' own state.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/world_hash.hpp"
#include "support/demo_run.hpp"

namespace {

/// The world hash after the knob, the lever, the blocks, the switch, and in
/// the end zone.
std::vector<uint64_t> HashesOnTheWay() {
  tumbo_test::DemoRun run("Level3", "level3_end.json");
  std::vector<uint64_t> hashes;
  int frame = 0;
  for (int until : {120, 700, 1400, 1600, 1920}) {
    run.Step(until - frame);
    frame = until;
    hashes.push_back(engine::WorldHash(run.world()));
  }
  return hashes;
}

TEST(Level3Determinism, TheRecordingReplayedTwiceGivesTheSameHashesOnTheWay) {
  engine::LogCapture log;
  const std::vector<uint64_t> first = HashesOnTheWay();
  std::printf("Level3 world hash after 1920 frames: %016llx\n",
              static_cast<unsigned long long>(first.back()));
  EXPECT_EQ(HashesOnTheWay(), first);
  EXPECT_EQ(log.Count("Enter waypoint Finish"), 2) << "both runs reach the end";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
