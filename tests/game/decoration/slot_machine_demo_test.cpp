/*
 * Plays a recorded session through the whole slot machine scene and checks what it left behind.
 * The pictures applied are read from the log, in order, so the run is followed by its results and
 * not by calls into the machine. After 340 steps the automatic spin has dressed the pastry once;
 * 560 steps later the lever and three wheel steps have made it five. The last of these must then
 * be the picture remembered and worn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/decoration/patisseries.hpp"
#include "game/decoration/slot_machine.hpp"
#include "game/pastry/base.hpp"
#include "support/demo_run.hpp"

namespace {

using Oskavel::TumboKruffel::Base;
using Oskavel::TumboKruffel::CameraFollow;
using Oskavel::TumboKruffel::Decorations;
using Oskavel::TumboKruffel::Patisseries;
using Oskavel::TumboKruffel::SlotMachine;

/// The pictures applied, in order, read from the machine's log lines.
std::vector<int> Applied(const engine::LogCapture& log) {
  // Must match the machine's message to the letter. `stoi` reads the digits behind it and stops at
  // the first other character, so text after the number is ignored.
  const std::string marker = "Applying type : Topping - Element : ";
  std::vector<int> out;
  for (const auto& line : log.Lines()) {
    const auto at = line.text.find(marker);
    if (at != std::string::npos) out.push_back(std::stoi(line.text.substr(at + marker.size())));
  }
  return out;
}

// The pastry rolls into the topping machine; the wheel spins by itself; the
// lever is pulled; the wheel steps up once and down twice; "Go!" opens the
// gate and the pastry rolls on, dressed.
TEST(SlotMachineDemo, TheRecordingSpinsStepsAndLetsThePastryGoDressed) {
  // Made before the run so that messages logged while the scene loads are caught too.
  engine::LogCapture log;
  tumbo_test::DemoRun run("SlotMachine", "slot_spin.json");
  auto* machine = engine::FindObjectOfType<SlotMachine>();
  ASSERT_NE(machine, nullptr);
  run.Step(340);
  EXPECT_TRUE(machine->_basePresent) << "the pastry rolled in";
  ASSERT_EQ(Applied(log).size(), 1u) << "the automatic spin dressed it";
  run.Step(560);
  const std::vector<int> applied = Applied(log);
  ASSERT_EQ(applied.size(), 5u) << log.Text();
  EXPECT_NE(applied[1], applied[0]) << "the lever turned the wheel to another picture";
  // The 16 pictures form a ring, and adding 15 modulo 16 steps back without going negative: from 6
  // the steps give 7, 6 and 5.
  EXPECT_EQ(applied[2], (applied[1] + 1) % 16) << "up";
  EXPECT_EQ(applied[3], applied[1]) << "down";
  EXPECT_EQ(applied[4], (applied[1] + 15) % 16) << "down again";

  const auto& chosen =
      Patisseries::GetDefaultData()->selectedDecorations[static_cast<size_t>(Decorations::BasePart::Topping)];
  ASSERT_TRUE(chosen);
  const Decorations::DecorationData* last =
      Decorations::GetDefaultData()->GetDecorationData(Decorations::BasePart::Topping, applied[4]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(chosen->material, last->material) << "remembered for the menu";
  const engine::GameObject* topping = Base::instance()->toppingRenderer.Get();
  ASSERT_NE(topping, nullptr);
  EXPECT_TRUE(topping->activeInHierarchy()) << "the pastry wears its topping";
  EXPECT_EQ(topping->GetComponent<engine::Renderer>()->sharedMaterial(), last->material);

  EXPECT_FALSE(machine->_basePresent) << "let go";
  EXPECT_GT(Base::instance()->transform().position().x, machine->transform().position().x + 2)
      << "the pastry rolled on past the gate";
  EXPECT_EQ(CameraFollow::Instance()->_anchoredTo.Get(), nullptr);
  EXPECT_EQ(CameraFollow::Instance()->smoothSpeed, 3) << "the level's follow speed";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
