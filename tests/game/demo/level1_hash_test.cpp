// The first level's end-to-end recording replays to the same world, bit for
// bit, including the pastry's and the checkpoints' own state.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/app/source_tree.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"

namespace {

uint64_t PlayToTheEnd() {
  engine::Screen::SetSize(1280, 720);  // the recording's screen
  engine::World world({.contentRoot = engine::SourceDir() / "content"});
  world.GetSystem<engine::InputSystem>()->SetSource(std::make_unique<engine::RecordingInputSource>(
      engine::SourceDir() / "content/recordings/level1_end.json"));
  world.scenes().LoadSceneNow("Level1");
  for (int i = 0; i < 900; ++i) world.Frame(1.0f / 60.0f);
  return engine::WorldHash(world);
}

TEST(Level1Determinism, TheEndToEndRecordingReplayedTwiceGivesTheSameHash) {
  engine::LogCapture log;
  const uint64_t first = PlayToTheEnd();
  std::printf("Level1 world hash after 900 frames: %016llx\n", static_cast<unsigned long long>(first));
  EXPECT_TRUE(log.Contains("Enter waypoint Finish")) << "the run reaches the end";
  EXPECT_EQ(PlayToTheEnd(), first);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
