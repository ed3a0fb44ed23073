// The Level2 demo scene replayed headless from its recordings: the pastry
// runs from the first checkpoint to the finish through every area, belt and
// force of the level; left alone at the pit it dies five times, the skip
// button appears and sends it on to the second checkpoint, and the respawn
// button puts it back there.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/mechanisms/belt.hpp"
#include "game/mechanisms/flip_area.hpp"
#include "game/mechanisms/looping.hpp"
#include "game/mechanisms/scrolling_uvs.hpp"
#include "game/mechanisms/sticky_collider.hpp"
#include "game/pastry/area_event.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/enable_game_object_area.hpp"
#include "game/pastry/force_next_spawn.hpp"
#include "game/pastry/way_point_area.hpp"
#include "support/demo_run.hpp"

namespace {

using Oskavel::TumboKruffel::Base;
using Oskavel::TumboKruffel::CameraFollow;

// Two recordings of the level are played and checked against live scene objects. The lookups throw
// on a missing object or component, so the tests can hold plain references from the start.
// `Level2` plays to absolute frames and filters the log down to the lines that tell the story. The
// first test stops at a table of frames, each with a position, a checkpoint and a condition on the
// mechanism at work there; the second watches frame by frame for the pastry's disappearance and
// return, and then follows the skip and the respawn button.
engine::GameObject& Object(const char* name) {
  engine::GameObject* o = engine::GameObject::Find(name);
  if (o == nullptr) throw std::runtime_error(std::string("no object ") + name);
  return *o;
}
/// An object that starts inactive (`Find` sees active ones only): a child of `parent`.
engine::GameObject& ChildOf(const char* parent, const char* name) {
  // The parent itself must be active, and only its direct children are searched, not deeper ones.
  engine::Transform& t = Object(parent).transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (t.GetChild(i)->gameObject().name == name) return t.GetChild(i)->gameObject();
  }
  throw std::runtime_error(std::string("no child ") + name);
}
/// The targets of the lantern gate, which start hidden.
engine::GameObject& Shown(int index) {
  // Goes through the gate's own target list, which holds the objects whether shown or not; 0 is
  // the lanterns and 1 the banner.
  return *Object("Lantern Gate")
              .GetComponent<Oskavel::TumboKruffel::EnableGameObject_Area>()
              ->targets.at(index)
              .Get();
}
template <class T>
T& Get(const char* name) {
  T* c = Object(name).GetComponent<T>();
  if (c == nullptr) throw std::runtime_error(std::string("no component on ") + name);
  return *c;
}

/// The level playing one recording, with the log kept from the start.
class Level2 {
 public:
  explicit Level2(const char* recording) : _run("Level2", recording), pastry(Base::instance()) {}

  void Frame() {
    _run.Step(1);
    ++frame;
  }
  // `last` is a frame counted from the load; one already passed plays nothing, so stops must be
  // asked for in rising order.
  void PlayTo(int last) {
    while (frame < last) Frame();
  }
  [[nodiscard]] engine::Vector3 position() const { return pastry->transform().position(); }
  [[nodiscard]] std::string checkpoint() const {
    const auto* current = pastry->LastWaypoint();
    return current != nullptr ? current->name() : "none";
  }
  // Hidden means either switch is off: the object or a parent inactive, or just the renderer
  // disabled.
  [[nodiscard]] bool shown() const {
    return pastry->gameObject().activeInHierarchy() && pastry->renderer->enabled();
  }
  /// The log lines that tell the level's story, in order.
  [[nodiscard]] std::vector<std::string> Story() const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines()) {
      // No prefix begins another, so a line is taken once; one that did would list the same line
      // twice, as the loop runs on after a match. The bare bracket is for the slider's logged
      // direction, (1.0, 0.0, 0.0).
      for (const char* prefix :
           {"Enter waypoint ", "Respawn on ", "Press ", "Release ", "Effect ", "(", "Base ", "Relayed "}) {
        if (line.text.starts_with(prefix)) lines.push_back(line.text);
      }
    }
    return lines;
  }

  // Declared in this order: the log sees the load, the pastry is the loaded one.
  engine::LogCapture log;

 private:
  // Private, yet placed between the log and the pastry, because members are built in the order of
  // declaration and not in that of the initialiser list.
  tumbo_test::DemoRun _run;

 public:
  Base* const pastry;
  int frame = 0;
};

/// Where the pastry is at one frame of the end-to-end run, and what holds there.
struct Mark {
  // Rises through the table; a smaller frame than the one before would be checked at the later
  // time.
  int frame;
  engine::Vector3 at;
  const char* checkpoint;
  const char* what;
  // Called once the frame is reached, so it reads the state of that moment and not that of the
  // table's making.
  std::function<bool()> holds;
};

TEST(Level2End, ThePastryRunsThroughEveryMechanismToTheFinish) {
  Level2 level("level2_end.json");
  CameraFollow* camera = CameraFollow::Instance();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->target.Get(), &level.pastry->transform()) << "the level camera follows the pastry";
  auto& belt = Get<Oskavel::TumboKruffel::Belt>("Belt Volume");
  auto& stairs = Get<Oskavel::TumboKruffel::BeltStairs>("Stairs Volume");
  auto& beltTexture = Get<Oskavel::TumboKruffel::ScrollingUVs>("Belt");
  auto& flip = Get<Oskavel::TumboKruffel::Flip_Area>("Flip");
  auto& looping = Get<Oskavel::TumboKruffel::Looping>("Looping");
  auto& welcome = Get<Oskavel::TumboKruffel::AreaEvent>("Welcome Arch");
  engine::GameObject& lanterns = Shown(0);
  engine::GameObject& banner = Shown(1);
  engine::GameObject& plank = Object("Plank");
  engine::GameObject& cart = Object("Cart");
  auto& sticky = Get<Oskavel::TumboKruffel::StickyCollider>("Wagon");
  auto& wagonSeat = Get<Oskavel::TumboKruffel::AreaEvent>("Wagon Seat");
  engine::GameObject& relayLight = ChildOf("Relay Lamp", "Relay Light");
  // The pastry has two colliders and swaps between them; at frame 700 the round one must be on and
  // the mesh one off.
  const auto* mesh = level.pastry->meshCollider.Get();
  const auto* round = level.pastry->sphereCollider.Get();
  EXPECT_FALSE(lanterns.activeSelf()) << "the lanterns wait for the pastry";

  // The conditions capture the objects above by reference, so the table must stay in this scope.
  // Pairs of marks show a mechanism both start and stop: the banner is on at 200 and off at 330,
  // the flip holds the body at 1800 and has none at 1900, the cart is the parent at 2100 and
  // nothing is at 2200, the wagon is sticky at 2420 and not at 2520.
  const Mark marks[] = {
      {160,
       {3.3f, 4.2f, 0},
       "Checkpoint 1",
       "the welcome arch fired from the left",
       [&] { return welcome.entered(); }},
      {200,
       {6.5f, 3.0f, 0},
       "Checkpoint 1",
       "past the lantern gate: lanterns and banner show",
       [&] { return lanterns.activeSelf() && banner.activeSelf() && !welcome.entered(); }},
      {250,
       {12.1f, 1.35f, 0},
       "Checkpoint 1",
       "the grip area stops its spin: it slides towards the belt",
       [&] { return level.pastry->rigidbody()->angularDrag == 100; }},
      {300,
       {17.3f, 1.36f, 0},
       "Checkpoint 1",
       "the belt carries it, its stripes scroll",
       [&] { return belt.base() == &level.pastry->gameObject() && beltTexture.uvOffset().x < -0.1f; }},
      {330,
       {18.6f, 1.36f, 0},
       "Checkpoint 1",
       "the banner went again after 60 physics steps",
       [&] { return !banner.activeSelf() && lanterns.activeSelf(); }},
      {560,
       {29.4f, -0.82f, 0},
       "Checkpoint 1",
       "on the lowered bridge",
       [&] { return plank.transform().position().y < -1; }},
      {700,
       {36.7f, -0.82f, 0},
       "Checkpoint 2",
       "waiting at the stairs on the round collider",
       [&] { return stairs.speed == 0 && round->enabled() && !mesh->enabled(); }},
      {900,
       {43.1f, 1.0f, 0},
       "Checkpoint 2",
       "the handle set the stairs going",
       [&] { return stairs.speed == stairs.speedMax && stairs.base() == &level.pastry->gameObject(); }},
      {1020,
       {47.1f, 1.71f, 0},
       "Checkpoint 2",
       "over the top it rolls again, the slider pushing it on",
       [&] {
         // The drag is 100 in the grip area at frame 250 and must be back at 0.05 here, or the
         // pastry would go on sliding instead of rolling.
         return level.pastry->rigidbody()->angularDrag == 0.05f &&
                level.pastry->rigidbody()->velocity().x > 1;
       }},
      {1120,
       {52.4f, -0.2f, 0},
       "Checkpoint 2",
       "the pendulum kicked it",
       [&] { return level.pastry->rigidbody()->velocity().x > 5.3f; }},
      {1200,
       {62.0f, -0.82f, 0},
       "Checkpoint 2",
       "hidden at the loop's exit while the spot turns",
       [&] {
         // How far the turn has come is read from the y offset of a displacement texture, reached
         // through the class and not the instance. Between 0.2 and 0.8 it is well under way, so
         // neither a turn that has hardly begun nor one that is almost over passes.
         const float progress =
             Oskavel::TumboKruffel::Looping::displacement()->GetTextureOffset("_Displacement").y;
         return looping.running() && !level.shown() && progress > 0.2f && progress < 0.8f;
       }},
      {1300,
       {64.4f, -0.82f, 0},
       "Checkpoint 2",
       "out of the loop, rolling on",
       [&] { return !looping.running(); }},
      {1430,
       {68.8f, 0.21f, 0},
       "Checkpoint 2",
       "the wind speeds it up the hill",
       [&] { return level.pastry->rigidbody()->velocity().x > 2.4f; }},
      {1550,
       {74.8f, 3.2f, 0},
       "Checkpoint 2",
       "the spring pad throws it over the fence",
       [] { return true; }},
      {1800,
       {81.0f, 1.22f, 0},
       "Checkpoint 2",
       "held and braked in the flip while its wheel turns",
       [&] {
         return flip.rb.Get() == level.pastry->rigidbody() &&
                std::fabs(Object("Flip Wheel").transform().localEulerAngles().z) > 1;
       }},
      {1900,
       {81.9f, 1.06f, 0},
       "Checkpoint 2",
       "the flip's end let it go",
       [&] { return flip.rb.Get() == nullptr; }},
      {2100,
       {89.9f, 0.41f, 0},
       "Checkpoint 2",
       "carried by the cart",
       [&] {
         // Both must hold: parenting makes it move with the cart, and a kinematic body is not
         // pulled away by gravity or contacts.
         return level.pastry->transform().parent() == &cart.transform() &&
                level.pastry->rigidbody()->isKinematic;
       }},
      {2200,
       {95.0f, 0.41f, 0},
       "Checkpoint 2",
       "the jump area let go of it at the far end",
       [&] {
         // The reverse of the ride: no parent and physics in charge again, with the cart arrived
         // past 93.9.
         return level.pastry->transform().parent() == nullptr && !level.pastry->rigidbody()->isKinematic &&
                cart.transform().position().x > 93.9f;
       }},
      {2420,
       {99.3f, 1.08f, 0},
       "Checkpoint 2",
       "the sticky wagon lifts it after its dwell",
       [&] {
         return wagonSeat.entered() && sticky.isSticky && sticky._target.Get() == &level.pastry->transform();
       }},
      {2520,
       {99.3f, 3.34f, 0},
       "Checkpoint 2",
       "at the top the wagon lets go and tips it out",
       [&] { return !sticky.isSticky; }},
      {2680,
       {104.4f, 2.72f, 0},
       "Checkpoint 2",
       "the relay lights the lamp",
       [&] { return relayLight.activeSelf(); }},
      {2940,
       {114.1f, 2.72f, 0},
       "Finish",
       "at rest against the finish wall",
       [&] { return !relayLight.activeSelf(); }},
  };
  for (const Mark& mark : marks) {
    level.PlayTo(mark.frame);
    SCOPED_TRACE(testing::Message() << "frame " << mark.frame << ": " << mark.what);
    EXPECT_NEAR(level.position().x, mark.at.x, 0.3f);
    EXPECT_NEAR(level.position().y, mark.at.y, 0.3f);
    EXPECT_EQ(level.checkpoint(), mark.checkpoint);
    EXPECT_TRUE(mark.holds());
    EXPECT_EQ(level.pastry->deathSinceLastSpawn(), 0);
  }
  // Fifteen lines in exact order. No respawn line is among them, so a respawn between two marks
  // fails here even if the death count was reset since. The cart's ride logs its start but not its
  // end, which the mark at frame 2200 covers.
  const std::vector<std::string> story = {
      "Enter waypoint Checkpoint 1", "Effect Confetti plays", "Effect Puff plays", "Press PushButton",
      // the switch to the round collider inside the checkpoint leaves it and comes in again
      "Enter waypoint Checkpoint 2", "Enter waypoint Checkpoint 2", "Press Handle", "Release Handle",
      // the slider's forward
      "(1.0, 0.0, 0.0)",
      // the loop's entry and exit effects
      "Effect Confetti plays", "Effect Puff plays", "Base Pastry is Parented by Cart",
      // the relay hands its volume's calls on to the lamp
      "Relayed enter Pastry to Relay Lamp", "Relayed exit Pastry to Relay Lamp", "Enter waypoint Finish"};
  EXPECT_EQ(level.Story(), story);
  EXPECT_TRUE(Object("Finish Flag Lamp").activeSelf()) << "the event trigger area fires nothing";
  EXPECT_NEAR(camera->main()->orthographicSize, 3.5f, 0.05f) << "the finish zooms in";
  const engine::Vector3 goal = level.position() + camera->offset;
  EXPECT_LT(std::fabs(camera->transform().position().x - goal.x), 1.5f) << "the camera keeps up";
  EXPECT_FALSE(level.log.ContainsError("")) << level.log.Text();
}

TEST(Level2Help, FiveDeathsAtThePitShowTheSkipThatLeadsToTheSecondCheckpoint) {
  Level2 level("level2_help.json");
  engine::GameObject& lanterns = Shown(0);
  engine::GameObject& ball = Object("Ball");
  engine::GameObject& skipFace = ChildOf("Skip Button", "Skip Button Face");
  const auto& skip = Get<Oskavel::TumboKruffel::ForceNextSpawn>("Skip Button");
  // Read before the first frame, while the ball is still where the level puts it.
  const engine::Vector3 ballHome = ball.transform().position();
  int respawns = 0;
  bool resetSeen = false;
  // Stops short of the skip press at 3600, so the respawns counted here all come from deaths at
  // the pit.
  while (level.frame < 3590) {
    // Comparing before and after the frame finds the moment of return: a pastry hidden for many
    // frames counts as one respawn, and being shown at the start counts as none.
    const bool wasShown = level.shown();
    level.Frame();
    EXPECT_EQ(skipFace.activeSelf(), level.pastry->isHelpRequiered()) << level.frame;
    if (!wasShown && level.shown()) {
      ++respawns;
      SCOPED_TRACE(testing::Message() << "respawn " << respawns << " at frame " << level.frame);
      // The checkpoint's registrations were reset: the lanterns are out again
      // and the ball the pastry fell on is back on its spot.
      EXPECT_FALSE(lanterns.activeSelf());
      EXPECT_NEAR(ball.transform().position().x, ballHome.x, 0.05f);
      EXPECT_NEAR(ball.transform().position().y, ballHome.y, 0.05f);
      EXPECT_EQ(level.checkpoint(), "Checkpoint 1");
      resetSeen = true;
    }
  }
  EXPECT_TRUE(resetSeen);
  EXPECT_EQ(respawns, 5);
  EXPECT_EQ(level.pastry->deathSinceLastSpawn(), 5);
  EXPECT_TRUE(skip.cached()) << "the skip button shows after the fifth death";
  EXPECT_EQ(level.log.Count("Effect Bubbles plays"), 5) << "the reset event fires on every respawn";

  // 100 frames after the press the respawn is done: the new checkpoint is set, the count cleared
  // and the button gone.
  level.PlayTo(3700);  // the skip was pressed at 3600
  EXPECT_EQ(level.checkpoint(), "Checkpoint 2");
  EXPECT_EQ(level.pastry->deathSinceLastSpawn(), 0);
  EXPECT_FALSE(skip.cached());
  EXPECT_FALSE(skipFace.activeSelf());
  EXPECT_NEAR(level.position().x, 31.5f, 0.1f);
  EXPECT_TRUE(level.shown());

  // 30 frames after the press the pastry is still hidden, and 130 after it is back.
  level.PlayTo(3750);  // the respawn button was pressed at 3720
  EXPECT_FALSE(level.shown());
  level.PlayTo(3850);
  EXPECT_TRUE(level.shown());
  EXPECT_EQ(level.checkpoint(), "Checkpoint 2");
  EXPECT_EQ(level.pastry->deathSinceLastSpawn(), 0) << "the respawn button's death is not counted";
  EXPECT_EQ(level.log.Count("Respawn on Checkpoint 1"), 5);
  // The skip and the respawn button make one each.
  EXPECT_EQ(level.log.Count("Respawn on Checkpoint 2"), 2);
  EXPECT_FALSE(level.log.ContainsError("")) << level.log.Text();
}

}  // namespace
