/*
 * Checks the slot machine from trigger to dressed pastry in a scene that the fixture writes
 * itself. `Load` writes the atlas, the looks and the scene, then steps once so that the objects
 * have started before a test uses them. A visit has a fixed order: the pastry enters, the camera
 * flies in and the wheel spins; the wheel settles on a picture; after a delay that picture is
 * applied; letting go gives the camera its target and speed back. Wheel offsets are measured in
 * whole turns, so one picture is a sixteenth.
 */
#include "game/decoration/slot_machine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/contraptions/linear_nob_emitter.hpp"
#include "game/decoration/patisseries.hpp"
#include "game/decoration/wheel_scroller.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/pastry_fixture.hpp"
#include "game/pastry/remote_trigger.hpp"
#include "support/expect_near.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using Oskavel::TumboKruffel::Base;
using Oskavel::TumboKruffel::CameraFollow;
using Oskavel::TumboKruffel::Decorations;
using Oskavel::TumboKruffel::LinearNobPlan_Emitter;
using Oskavel::TumboKruffel::Patisseries;
using Oskavel::TumboKruffel::SlotMachine;
using Oskavel::TumboKruffel::WheelScroller;
using Part = Decorations::BasePart;

constexpr int kCell = 4;
constexpr int kPictures = 16;
// A sixteenth and its small multiples are exact in binary, which is why settled offsets can be
// compared with `EXPECT_EQ`.
constexpr float kPicture = 1.0f / kPictures;
constexpr float kLevelSpeed = 3;

/// The colour of atlas cell (column, row from the top): every cell differs.
engine::Color32 CellColour(int column, int row) {
  // Columns give 0 to 225 and rows 40, 120 and 200, within a byte, so a pixel tells which cell it
  // was cut from.
  return {static_cast<uint8_t>(column * 15), static_cast<uint8_t>(40 + row * 80), 200, 255};
}

/// A machine in a small scene: the level camera following at `kLevelSpeed`,
/// the pastry with a topping holder, the wheel, the lever and the machine's
/// anchor, an atlas of 16 x 3 cells of 4 px (or `atlasSize`), and looks data
/// with 15 toppings (materials T0..T14) and two glitters.
class Machine : public tumbo_test::WorldTest {
 protected:
  // `machineFields` is pasted behind the `atlas` field inside the machine's braces, so it must be
  // empty or begin with a comma. A second `atlas` in it takes the place of the first; the null
  // atlas case relies on that.
  void Load(const std::string& machineFields, engine::Vector2Int atlasSize = {16 * kCell, 3 * kCell}) {
    engine::Bitmap atlas(atlasSize.x, atlasSize.y);
    for (int y = 0; y < atlasSize.y; ++y) {
      for (int x = 0; x < atlasSize.x; ++x) {
        // Bitmap rows count from the bottom, atlas rows from the top: in an atlas 12 px high, y 0
        // is (12 - 1 - 0) / 4 = row 2.
        atlas.SetPixel(x, y, CellColour(x / kCell, (atlasSize.y - 1 - y) / kCell));
      }
    }
    atlas.SavePng(content.path() / "textures" / "Atlas.png");
    std::string toppings;
    // Fifteen toppings for sixteen pictures: picture 15 has no look of its own and is the one that
    // `lastSlotAction` decides about.
    for (int k = 0; k < 15; ++k) {
      const std::string name = "T" + std::to_string(k);
      content.Write("materials/" + name + ".json", R"({"shader": "Standard"})");
      toppings += std::string(k > 0 ? ", " : "") + R"({"material": "materials/)" + name + R"("})";
    }
    content.Write("materials/G.json", R"({"shader": "Standard"})");
    content.Write("resources/Decorations.json",
                  R"({"type": "Oskavel.TumboKruffel.Decorations", "toppings": [)" + toppings +
                      R"(], "glitters": [{"material": "materials/G"},
                                                    {"material": "materials/G"}]})");
    content.Write("resources/Patisseries.json", R"({"type": "Oskavel.TumboKruffel.Patisseries"})");
    // The machine must stay the seventh object, as the content error test looks for `/objects/6`.
    // The wheel's `speedCoef` of 0 keeps it from scrolling by itself, so it shows what a spin, a
    // step or a test has put there.
    content.Write("scenes/Slot.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 3},
        {"type": "Oskavel.TumboKruffel.CameraFollow", "smoothSpeed": 3, "defaultSize": 3}]},
      {"name": "Pastry", "id": "pastry", "tag": "base", "position": [0, 5, 0], "components": [
        {"type": "SphereCollider", "id": "ball"},
        {"type": "Oskavel.TumboKruffel.Base", "toppingRenderer": "topping"}],
       "children": [{"name": "Topping", "id": "topping", "components": [
        {"type": "MeshFilter", "sharedMesh": "meshes/Cylinder"}, {"type": "MeshRenderer"}]}]},
      {"name": "Stranger", "id": "stranger", "components": [{"type": "SphereCollider"}]},
      {"name": "Wheel", "id": "wheel", "components": [
        {"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
        {"type": "MeshRenderer", "sharedMaterials": ["materials/G"]},
        {"type": "Oskavel.TumboKruffel.WheelScroller", "speedCoef": 0, "uvAnimationRate": [0, 1],
         "recenterSpeed": 0.2}]},
      {"name": "Lever", "id": "lever", "components": [{"type": "Oskavel.TumboKruffel.LinearNobPlan_Emitter"}]},
      {"name": "Anchor", "id": "anchor", "position": [4, 2, -6], "rotation": [0, 30, 0]},
      {"name": "Machine", "id": "machine", "components": [
        {"type": "Oskavel.TumboKruffel.SlotMachine", "textureMaker": "wheel", "wheelEmitter": "lever",
         "cameraAnchor": "anchor", "atlas": "textures/Atlas")" +
                                          machineFields + R"(}]}]})");
    // The loader's content errors come out of this call, before the pointers below are set.
    world().scenes().LoadSceneNow("Slot");
    Step();
    machine = GameObject::Find("Machine")->GetComponent<SlotMachine>();
    wheel = GameObject::Find("Wheel")->GetComponent<WheelScroller>();
    lever = GameObject::Find("Lever")->GetComponent<LinearNobPlan_Emitter>();
    follow = CameraFollow::Instance();
    eye = engine::Camera::main();
    pastry = GameObject::Find("Pastry")->GetComponent<engine::Collider>();
    stranger = GameObject::Find("Stranger")->GetComponent<engine::Collider>();
  }

  // Calls the trigger method directly, so the pastry need not move or touch anything.
  void Enter() { machine->OnTriggerEnter(*pastry); }
  /// Enters and lets the automatic spin (`timeRandomRotation` 0) apply its
  /// picture, then forgets it: the log, the choice and `_lastSlot`.
  void EnterAndSettle() {
    Enter();
    Run(1.2f);
    log.Clear();
    // -1 is no picture, so whatever a test shows next counts as new; the cleared log makes
    // `Applied` count from 0.
    machine->_lastSlot = -1;
    Patisseries::GetDefaultData()->selectedDecorations = {};
  }
  /// A recorder controller on a new object, and a selector playing `id` on it.
  std::pair<tumbo_test::Recorder*, Oskavel::Tools::Selector> Recording(const char* id) {
    auto* recorder = world().CreateGameObject(id)->AddComponent<tumbo_test::Recorder>();
    Oskavel::Tools::Selector selector;
    selector.controller = recorder;
    selector.selectedValues = {{.selectedValue = id}};
    return {recorder, selector};
  }
  /// Steps `seconds` of 1/60 s frames.
  void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
  [[nodiscard]] float Offset() const { return wheel->offset().y; }
  /// Puts the wheel on picture k.
  void Show(int k) { wheel->SetOffset({0, static_cast<float>(k) * kPicture}); }
  // Counts by name the objects that the machine makes on entry; the scene's own `Anchor` has
  // another name.
  [[nodiscard]] int Anchors() {
    int n = 0;
    for (GameObject* o : world().AllObjects()) n += o->name == "Camera Anchor" ? 1 : 0;
    return n;
  }
  /// The topping chosen last, by material name ("" for a removal, "none"
  /// when nothing was chosen).
  [[nodiscard]] std::string Chosen(Part part) const {
    const auto& slot = Patisseries::GetDefaultData()->selectedDecorations[static_cast<size_t>(part)];
    if (!slot) return "none";
    return slot->material != nullptr ? slot->material->name : "";
  }
  [[nodiscard]] int Applied() const { return log.Count("Applying type : "); }

  SlotMachine* machine = nullptr;
  WheelScroller* wheel = nullptr;
  LinearNobPlan_Emitter* lever = nullptr;
  CameraFollow* follow = nullptr;
  engine::Camera* eye = nullptr;
  engine::Collider* pastry = nullptr;
  engine::Collider* stranger = nullptr;
};

// ---- the wheel ----------------------------------------------------------------

TEST_F(Machine, TheStripIsThePartsAtlasRowPictureKKCellsAboveTheBottom) {
  for (const auto& [part, row] : {std::pair{"Glitter", 1}, {"Decoration", 0}, {"Topping", 2}}) {
    Restart();
    Load(std::string(R"(, "partToSelect": ")") + part + "\"");
    EXPECT_EQ(machine->PartToRow(), row) << part;
    ASSERT_EQ(wheel->items(), kPictures) << part;
    const engine::Texture2D& strip = *wheel->_texture;
    ASSERT_EQ(strip.width(), kCell);
    ASSERT_EQ(strip.height(), kCell * kPictures);
    for (int k = 0; k < kPictures; ++k) {
      // Samples inside the cell, away from its edges: picture k covers y from 4k to 4k + 3.
      EXPECT_EQ(strip.image().GetPixel(1, k * kCell + 2), CellColour(k, row)) << part << " picture " << k;
    }
    const auto& materials = GameObject::Find("Wheel")->GetComponent<engine::Renderer>()->sharedMaterials;
    ASSERT_EQ(materials.size(), 1u);
    const engine::Material& material = *materials[0];
    EXPECT_EQ(material.mainTexture(), wheel->_texture);
    // This is a twentieth of the strip's height, and a twentieth of 16 pictures is 0.8.
    EXPECT_FLOAT_EQ(material.GetTextureScale("_MainTex").y, 1 / (1.25f * kPictures)) << "0.8 pictures show";
  }
}

TEST_F(Machine, TheOffsetRoundsToAPictureHalvesToEvenAndNegativeOffsetsCountFromTheEnd) {
  Load("");
  struct Case {
    float y;
    int id;
    int index;
  };
  // Whole turns are dropped, the rest is multiplied by 16 and rounded, and the id keeps its sign:
  // -2.3 leaves -0.3, which is -4.8 and gives -5, index 16 - 5 = 11. 15.6 rounds to 16, which is
  // picture 0 again. Halves go to the even number, 0.5 to 0 and 1.5 to 2.
  for (const Case& c :
       {Case{0, 0, 0}, Case{0.5f * kPicture, 0, 0}, Case{1.5f * kPicture, 2, 2}, Case{3 + 5 * kPicture, 5, 5},
        Case{-kPicture, -1, 15}, Case{-2.3f, -5, 11}, Case{-0.99f, 0, 0}, Case{15.6f * kPicture, 0, 0}}) {
    wheel->SetOffset({0, c.y});
    EXPECT_EQ(wheel->OffsetToSpriteID(), c.id) << c.y;
    EXPECT_EQ(wheel->TextureIndex(), c.index) << c.y;
  }
}

TEST_F(Machine, RecentringMovesLessThanAPictureBeyondItsShiftAndEndsInsideOneTurn) {
  Load("");
  struct Case {
    float from;
    int move;
    float end;
  };
  // -2.3 is 0.7 of a turn, 11.2 pictures, so it ends on 11. A move of -1 from picture 0 goes to 15
  // and +1 from 15 goes to 0, across the seam and not back round the wheel.
  for (const Case& c : {Case{3 + 5 * kPicture + 0.01f, 0, 5 * kPicture}, Case{-2.3f, 0, 11 * kPicture},
                        Case{-0.99f, 0, 0}, Case{0.99f, 0, 0}, Case{7.3f * kPicture, 0, 7 * kPicture},
                        Case{0, -1, 15 * kPicture}, Case{15 * kPicture, 1, 0},
                        Case{4 * kPicture, 1, 5 * kPicture}, Case{2 + 4 * kPicture, -1, 3 * kPicture}}) {
    wheel->SetOffset({0.4f, c.from});
    const float start = engine::Repeat(c.from, 1);
    float farthest = 0;
    bool done = false;
    // The coroutine takes wheel, flag and shift as parameters and captures nothing: the lambda is
    // a temporary that is gone after this statement, and captures would go with it while the
    // coroutine is suspended.
    wheel->StartCoroutine([](WheelScroller& w, bool& over, int move) -> engine::Routine {
      co_await w.Stabilize(move);
      over = true;
    }(*wheel, done, c.move));
    for (int frame = 0; frame < 30 && !done; ++frame) {
      const float y = Offset();
      // Distance on a ring: from 0 to 0.97 is 0.03 and not 0.97, so a step across the seam counts
      // as short.
      farthest = std::max(farthest, std::min(std::abs(y - start), 1 - std::abs(y - start)));
      Step();
    }
    ASSERT_TRUE(done) << c.from;
    EXPECT_LE(farthest, (std::abs(c.move) + 0.5f) * kPicture + 1e-5f)
        << "from " << c.from << " by " << c.move;
    EXPECT_EQ(Offset(), c.end) << "from " << c.from << " by " << c.move;
    EXPECT_EQ(wheel->offset().x, 0) << "the horizontal offset goes back to 0";
  }
}

TEST_F(Machine, TheAutomaticSpinTurnsThreeTimesAndStopsOnOneOfTheFirstFifteenPictures) {
  Load(R"(, "timeRandomRotation": 1)");
  for (int spin = 0; spin < 24; ++spin) {
    int ends = 0;
    wheel->DoRandomRotation(1, engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++ends; });
    // Comes while the first spin runs and must be ignored; its 100 would show in `ends` if it were
    // carried out.
    wheel->DoRandomRotation(1, engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ends += 100; });
    float highest = 0;
    for (int frame = 0; frame < 120 && ends == 0; ++frame) {
      highest = std::max(highest, Offset());
      Step();
    }
    ASSERT_EQ(ends, 1) << "one spin at a time, its own end called once";
    // The offset is not wrapped during the spin, so it can pass 3; the recentring at the end
    // brings it back inside one turn.
    EXPECT_GE(highest, 3.0f) << "three whole turns";
    EXPECT_LT(wheel->TextureIndex(), 15) << "never the last picture";
    EXPECT_EQ(Offset(), static_cast<float>(wheel->TextureIndex()) * kPicture) << "centred";
  }
}

TEST_F(Machine, TheWheelClicksOncePerPictureOfTravelAndScrollsByPictures) {
  Load("");
  auto [clicks, click] = Recording("click");
  wheel->onWheelRotating = {click};
  wheel->speedCoef = 4;
  Run(1);
  EXPECT_NEAR(Offset(), 4 * kPicture, 0.2f * kPicture) << "four pictures a second at speedCoef 4";
  // Four pictures of travel, but rounding may leave the fourth just short of its click, so 3 is
  // accepted as well.
  EXPECT_GE(clicks->Count("click"), 3);
  EXPECT_LE(clicks->Count("click"), 4);
}

// ---- entering and leaving -------------------------------------------------------

TEST_F(Machine, ThePastryEnteringAnchorsTheCameraAndFliesItToTheCloseUp) {
  Load(R"(, "cameraTransitionSpeed": 0.5, "orthographicSizeZoomed": 1.5)");
  EXPECT_FALSE(lever->Enabled()) << "the lever waits for the pastry";
  // Gives the camera something to follow, so that the null target after the entry shows that the
  // machine took it away.
  follow->target = &GameObject::Find("Pastry")->transform();
  machine->OnTriggerEnter(*stranger);
  EXPECT_FALSE(machine->_basePresent) << "only the pastry counts";
  EXPECT_EQ(Anchors(), 0);
  const Vector3 before = eye->transform().position();
  Enter();
  EXPECT_TRUE(machine->_basePresent);
  EXPECT_TRUE(lever->Enabled());
  EXPECT_EQ(follow->target.Get(), nullptr);
  EXPECT_EQ(follow->_anchoredTo.Get(), machine);
  ASSERT_EQ(Anchors(), 1);
  tumbo_test::ExpectNear(machine->_cameraCached->position(), before, "the anchor keeps the camera's pose");
  // The flight takes 0.5 s; 0.6 s leaves a margin for it to finish.
  Run(0.6f);
  tumbo_test::ExpectNear(eye->transform().position(), {4, 2, -6}, "at the close-up", 0.25f);
  EXPECT_NEAR(eye->orthographicSize, 1.5f, 0.05f);
  EXPECT_FALSE(machine->_transitionIn.IsRunning());
  Enter();
  EXPECT_EQ(Anchors(), 2) << "a new Camera Anchor per entry, the earlier one stays";
}

TEST_F(Machine, LettingGoDisablesTheLeverFiresOnReleaseAndEasesTheFollowSpeedBack) {
  Load(R"(, "cameraTransitionSpeed": 1)");
  auto [released, selector] = Recording("out");
  machine->onRelease = {selector};
  machine->ReleaseBase();
  EXPECT_EQ(released->Count("out"), 0) << "no pastry, nothing to let go";
  Enter();
  Run(1.1f);
  machine->OnNotify();
  EXPECT_FALSE(lever->Enabled());
  EXPECT_EQ(released->Count("out"), 1);
  EXPECT_EQ(follow->target.Get(), &GameObject::Find("Pastry")->transform());
  EXPECT_EQ(follow->_anchoredTo.Get(), nullptr);
  // Half of the 1 s ramp: 0.9 to 2.1 leaves room for the easing, while the end must be exactly 3.
  Run(0.5f);
  EXPECT_GT(follow->smoothSpeed, 0.3f * kLevelSpeed);
  EXPECT_LT(follow->smoothSpeed, 0.7f * kLevelSpeed) << "halfway through the ramp";
  Run(0.6f);
  EXPECT_EQ(follow->smoothSpeed, kLevelSpeed) << "ends on the level's speed exactly";
  EXPECT_NEAR(eye->orthographicSize, 3, 0.05f) << "back to the follow camera's size";
}

TEST_F(Machine, TenVisitsAndAnInterruptedOneLeaveTheFollowSpeedAtItsLevelValue) {
  Load(R"(, "cameraTransitionSpeed": 0.5)");
  // Each visit comes back in while the follow speed is still ramping. If that half-way speed were
  // taken for the level's own, the speed would sink from visit to visit.
  for (int visit = 0; visit < 10; ++visit) {
    Enter();
    Run(0.3f);
    machine->ReleaseBase();
    Run(0.2f);
    Enter();  // back in while the flight out runs
    EXPECT_EQ(follow->smoothSpeed, kLevelSpeed)
        << "a stopped flight out puts the speed back, visit " << visit;
    Run(0.2f);
    machine->ReleaseBase();
    Run(0.7f);
    EXPECT_EQ(follow->smoothSpeed, kLevelSpeed) << "visit " << visit;
  }
  Enter();
  Run(0.6f);
  machine->ReleaseBase();
  Run(0.1f);
  machine->gameObject().SetActive(false);  // the flight out ends with the machine's object
  EXPECT_EQ(follow->smoothSpeed, kLevelSpeed);
}

TEST_F(Machine, ARelayedEntryCountsAsTheMachinesOwn) {
  Load("");
  auto* relay = world().CreateGameObject("Relay")->AddComponent<Oskavel::Tools::RemoteTrigger>();
  relay->toNotify = {&machine->gameObject()};
  Step();
  relay->OnTriggerEnter(*pastry);
  EXPECT_TRUE(machine->_basePresent);
  EXPECT_EQ(Anchors(), 1);
  relay->OnTriggerStay(*pastry);
  relay->OnTriggerExit(*pastry);
  EXPECT_TRUE(machine->_basePresent) << "staying and leaving do nothing";
  EXPECT_EQ(Anchors(), 1);
}

TEST_F(Machine, ThePastryRespawningElsewhereWhileAnchoredReleasesTheMachine) {
  Load("");
  Enter();
  Run(0.3f);
  // No method of the machine is called here: in the next step it sees that the camera has a target
  // again and lets go.
  follow->target = &GameObject::Find("Pastry")->transform();  // what a respawn does
  Step();
  EXPECT_FALSE(machine->_basePresent);
  EXPECT_FALSE(lever->Enabled());
}

// ---- results ---------------------------------------------------------------------

TEST_F(Machine, TheSpinAppliesItsToppingHalfASecondAfterTheWheelSettles) {
  Load(R"(, "partToSelect": "Topping", "timeRandomRotation": 1)");
  Enter();
  // 1.5 s in all. The result is due 0.5 s after the second recentring, at about 1.9 s, so none is
  // applied yet and one is after the next 0.5 s.
  Run(1.0f + 0.2f + 0.2f + 0.1f);  // spin, its recentring and the result's
  EXPECT_EQ(Applied(), 0) << "the effects spread first";
  Run(0.5f);
  ASSERT_EQ(Applied(), 1);
  const int k = wheel->TextureIndex();
  EXPECT_LT(k, 15);
  EXPECT_EQ(Chosen(Part::Topping), "T" + std::to_string(k));
  EXPECT_TRUE(log.Contains("Applying type : Topping - Element : " + std::to_string(k) + "\n-> with : T" +
                           std::to_string(k) + " - null"));
  GameObject* topping = GameObject::Find("Topping");
  ASSERT_NE(topping, nullptr);
  EXPECT_TRUE(topping->activeSelf()) << "the pastry wears it";
  EXPECT_EQ(topping->GetComponent<engine::Renderer>()->sharedMaterial()->name, "T" + std::to_string(k));
}

TEST_F(Machine, SteppingDownFromTheFirstPictureLandsOnTheLastOne) {
  for (const char* action : {"Remove", "Random"}) {
    Restart();
    Load(std::string(R"(, "partToSelect": "Topping", "delayForFxToSpread": 0, "lastSlotAction": ")") +
         action + "\"");
    EnterAndSettle();
    Show(0);
    // Down from picture 0 is 15, the picture without a topping: `Remove` clears the part, `Random`
    // puts on one of T0 to T14.
    machine->SlotDown();
    machine->SlotDown();  // ignored: a step runs
    Run(0.5f);
    EXPECT_EQ(wheel->TextureIndex(), 15) << action;
    EXPECT_EQ(Offset(), 15 * kPicture) << action;
    ASSERT_EQ(Applied(), 1) << action;
    const std::string chosen = Chosen(Part::Topping);
    if (std::string(action) == "Remove") {
      EXPECT_EQ(chosen, "") << "the part is cleared";
      EXPECT_FALSE(GameObject::Find("Pastry")->transform().GetChild(0)->gameObject().activeSelf());
    } else {
      ASSERT_GE(chosen.size(), 2u);
      EXPECT_EQ(chosen[0], 'T');
      EXPECT_LT(std::stoi(chosen.substr(1)), 15) << "one of the others";
    }
    machine->SlotUp();
    Run(0.5f);
    EXPECT_EQ(wheel->TextureIndex(), 0) << "and up again";
    EXPECT_EQ(Chosen(Part::Topping), "T0");
  }
}

TEST_F(Machine, APictureIsAppliedOnceInARowAlsoAcrossVisits) {
  Load(R"(, "partToSelect": "Topping", "delayForFxToSpread": 0.5)");
  EnterAndSettle();
  Show(4);
  machine->ApplyResult();
  Run(0.3f);
  machine->ApplyResult();  // restarts the waiting result: only the last stop applies
  Run(1);
  EXPECT_EQ(Applied(), 1);
  machine->ApplyResult();
  Run(1);
  EXPECT_EQ(Applied(), 1) << "the same picture again";
  machine->ReleaseBase();
  Run(1.2f);
  Enter();
  EXPECT_EQ(machine->_lastSlot, 4) << "kept while the pastry was away";
  Run(1.2f);
  // Read here and not assumed: the second visit's spin may land on picture 4 again and apply
  // nothing, or on another and apply it.
  const int spun = Applied();
  Show(machine->_lastSlot);
  machine->ApplyResult();
  Run(1);
  EXPECT_EQ(Applied(), spun) << "the picture applied last, again";
  // Modulo 15 keeps to pictures that have a topping: after 14 comes 0.
  const int next = (machine->_lastSlot + 1) % 15;
  Show(next);
  machine->ApplyResult();
  Run(1);
  EXPECT_EQ(Applied(), spun + 1) << "another picture";
  EXPECT_EQ(Chosen(Part::Topping), "T" + std::to_string(next));
}

TEST_F(Machine, StepsNeedThePastryInside) {
  Load(R"(, "partToSelect": "Topping", "delayForFxToSpread": 0)");
  Show(3);
  machine->SlotUp();
  Run(0.5f);
  EXPECT_EQ(wheel->TextureIndex(), 3);
  EXPECT_EQ(Applied(), 0);
}

// ---- content errors ---------------------------------------------------------------

TEST_F(Machine, TheLoaderRejectsAnAtlasTooSmallForThePartAndAPartOutsideTheThree) {
  struct Case {
    const char* fields;
    engine::Vector2Int atlas;
    const char* message;
  };
  // A cell is a sixteenth of the width, so 64 px make cells of 4 px. Topping is row 2 and needs 3
  // * 4 = 12 px of height, Glitter is row 1 and needs 8; 15 px give no whole pixel per column.
  const Case cases[] = {
      {"", {15, 12}, "/atlas: the atlas is 15 px wide, narrower than its 16 columns"},
      {R"(, "partToSelect": "Topping")", {64, 8}, "/atlas: the atlas is 8 px high; the Topping row needs 12"},
      {R"(, "partToSelect": "Glitter")", {64, 7}, "/atlas: the atlas is 7 px high; the Glitter row needs 8"},
      {R"(, "partToSelect": 3)", {64, 12}, "/partToSelect: 3 is not Glitter, Decoration or Topping"},
      {R"(, "atlas": null)", {64, 12}, "/atlas: no atlas"},
  };
  for (const Case& c : cases) {
    Restart();
    try {
      Load(c.fields, c.atlas);
      // Reached when the load went through; another kind of exception is not caught here and fails
      // the test by itself.
      ADD_FAILURE() << "loaded " << c.fields;
    } catch (const engine::ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Slot.json /objects/6/components/0"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  Restart();
  Load(R"(, "partToSelect": "Glitter")", {64, 8});
  EXPECT_EQ(wheel->items(), kPictures) << "two rows are enough for glitters";
}

TEST_F(Machine, AMachineMadeInCodeWithASmallAtlasCutsNothing) {
  Load("");
  auto* other = world().CreateGameObject("Other")->AddComponent<SlotMachine>();
  // Set before the step, in which the machine starts and cuts its strip. A machine made in code
  // does not pass the loader's checks, so it must refuse by itself: 8 px hold rows 0 and 1 but not
  // 2. The wheel then has 0 pictures, not the 16 it had from the first machine.
  other->partToSelect = Part::Topping;
  other->atlas = std::make_shared<engine::Texture2D>(64, 8);
  other->textureMaker = wheel;
  Step();
  EXPECT_EQ(wheel->items(), 0);
  EXPECT_EQ(wheel->_texture, nullptr);
  EXPECT_TRUE(log.ContainsError("cannot cut row 2 from the 64 x 8 atlas"));
}

}  // namespace
