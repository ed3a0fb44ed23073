// Each demo level's end-to-end recording replays to the same world, bit for
// bit, including the pastry's and the checkpoints' own state.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/log.hpp"
#include "support/demo_run.hpp"

namespace {

// Each case replays one recording twice in the same process and compares the two world hashes, so
// no expected value is stored here. One log capture spans both replays, which lets the closing
// error check cover them together.
struct Replay {
  const char* scene;
  const char* recording;
  int frames;
};

class LevelDeterminism : public testing::TestWithParam<Replay> {};

TEST_P(LevelDeterminism, TheEndToEndRecordingReplayedTwiceGivesTheSameHash) {
  const Replay& r = GetParam();
  engine::LogCapture log;
  const uint64_t first = tumbo_test::ReplayHash(r.scene, r.recording, r.frames);
  std::printf("%s world hash after %d frames: %016llx\n", r.scene, r.frames,
              static_cast<unsigned long long>(first));
  // Has to come before the second replay: the log is shared, so afterwards a finish in either run
  // would satisfy it.
  EXPECT_TRUE(log.Contains("Enter waypoint Finish")) << "the run reaches the end";
  EXPECT_EQ(tumbo_test::ReplayHash(r.scene, r.recording, r.frames), first);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDeterminism,
                         testing::Values(Replay{"Level1", "level1_end.json", 1080},
                                         Replay{"Level2", "level2_end.json", 2940}),
                         [](const testing::TestParamInfo<Replay>& info) { return info.param.scene; });

}  // namespace
