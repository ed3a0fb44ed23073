// The third level's end-to-end recording replayed twice gives the same world,
// bit for bit, after every contraption it works and at the end,
// including the knobs', the switch's and the sliding blocks' own state.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/contraptions/linear_nob_emitter.hpp"
#include "game/contraptions/nob_emitter.hpp"
#include "game/contraptions/puzzle_linear_drag.hpp"
#include "game/contraptions/switch_emitter.hpp"
#include "support/demo_run.hpp"

namespace {

/// The world hash after the knob, the lever, the blocks, the switch, and in
/// the end zone.
std::vector<uint64_t> HashesOnTheWay() {
  tumbo_test::DemoRun run("Level3", "level3_end.json");
  std::vector<uint64_t> hashes;
  int frame = 0;
  for (int until : {120, 700, 1400, 1600, 2040}) {
    run.Step(until - frame);
    frame = until;
    hashes.push_back(engine::WorldHash(run.world()));
  }
  return hashes;
}

TEST(Level3Determinism, TheRecordingReplayedTwiceGivesTheSameHashesOnTheWay) {
  engine::LogCapture log;
  const std::vector<uint64_t> first = HashesOnTheWay();
  std::printf("Level3 world hash after 2040 frames: %016llx\n",
              static_cast<unsigned long long>(first.back()));
  EXPECT_EQ(HashesOnTheWay(), first);
  EXPECT_EQ(log.Count("Enter waypoint Finish"), 2) << "both runs reach the end";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

// The contraptions' own state that no pose shows is part of the hash.
TEST(Level3Determinism, TheContraptionsStateIsHashed) {
  using namespace Oskavel::TumboKruffel;
  const auto on = [](const char* object) { return engine::GameObject::Find(object); };
  const std::function<void()> changes[] = {
      [&] { on("Knob")->GetComponent<Nob_Emitter>()->nobValue += 1; },
      [&] { on("Lever")->GetComponent<LinearNob_Emitter>()->dragOffset = 0.5f; },
      [&] { on("Switch")->GetComponent<Switch_Emitter>()->_direction = -1; },
      [&] { on("Block A")->GetComponent<Puzzle_LinearDrag>()->_limitA.y += 1; },
  };
  tumbo_test::DemoRun run("Level3", "level3_end.json");
  run.Step(120);
  for (size_t i = 0; i < std::size(changes); ++i) {
    const uint64_t before = engine::WorldHash(run.world());
    changes[i]();
    EXPECT_NE(engine::WorldHash(run.world()), before) << i;
  }
}

}  // namespace
