// The camera areas of a small scene file: a level camera, a fixed point and
// one area that a body enters through the physics' trigger events.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/cameras/camera_zoom.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::CameraFollow;

// Both tangents are 1, so the curve is the straight line from 0 to 1 and progress equals elapsed
// time over total time. It is JSON text because Size() pastes it into the scene.
constexpr const char* kLinear =
    R"({"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                 {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]})";

// Writes a scene file with the area under test pasted in, loads it and lets physics deliver the
// trigger entry. The accessors reach the camera through its singleton, so they may be called only
// after Load.
class AreaScene : public tumbo_test::WorldTest {
 protected:
  /// Loads a scene with the level camera following "Previous", the area
  /// (a trigger box and `area`) at the origin and a body tagged `tag`
  /// inside it; runs `frames` frames.
  void Load(const std::string& area, const std::string& tag, int frames = 3) {
    // The starting values are chosen to tell the outcomes apart: the camera's size is 3 but its
    // default size is 4, and a smoothSpeed of 0 keeps it still. The body has no position of its
    // own and no gravity, so it starts inside the area and stays there.
    content.Write("scenes/Cameras.json", R"({"objects": [
      {"name": "Level Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 3},
        {"type": "CameraFollow", "target": "previous", "smoothSpeed": 0, "defaultSize": 4}]},
      {"name": "Previous", "id": "previous", "position": [-5, 0, 0]},
      {"name": "Fixed", "id": "fixed", "position": [8, 2, 0]},
      {"name": "Area", "scale": [2, 2, 2], "components": [{"type": "BoxCollider", "isTrigger": true}, )" +
                                             area + R"(]},
      {"name": "Pastry", "tag": ")" + tag + R"(", "components": [
        {"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody", "useGravity": false}]}
    ]})");
    world().scenes().LoadSceneNow("Cameras");
    // The entry is reported while frames run, so with 0 frames the area has not yet acted.
    Step(frames);
  }
  [[nodiscard]] static CameraFollow& follow() { return *CameraFollow::Instance(); }
  [[nodiscard]] static std::string targetName() {
    const engine::Transform* t = follow().target.Get();
    return t != nullptr ? t->name() : "none";
  }
};

struct AreaCase {
  const char* name;
  std::string area;
  const char* tag;
  const char* target;  // followed after the entry
  float size;          // camera size after the entry
};

class Areas : public AreaScene, public testing::WithParamInterface<AreaCase> {};

TEST_P(Areas, ChangeTargetAndSizeOnlyForTheBase) {
  const AreaCase& c = GetParam();
  Load(c.area, c.tag);
  EXPECT_EQ(targetName(), c.target);
  EXPECT_FLOAT_EQ(follow().main()->orthographicSize, c.size);
}

// `setting` is text, not a JSON boolean, because "Unchange" is a third choice besides "True" and
// "False".
std::string Follow(const char* setting) {
  return std::string(R"({"type": "CameraFollow_Area", "cameraFollowBase": ")") + setting +
         R"(", "positionWhenFollowDisable": "fixed"})";
}
// The default time of 0 applies the end size at once, so the few frames of Load are enough.
// `fields` must hold at least one JSON member, as a comma is put before it.
std::string Size(const std::string& fields, const char* time = "0") {
  return R"({"type": "CameraSize_Area", "timeTransition": )" + std::string(time) +
         R"(, "cameraSizeOverTime": )" + kLinear + ", " + fields + "}";
}

// A size of 3 means the area left the camera alone, 5 is its focus size and 4 the camera's
// default, which wins over the focus size when forced. Each kind of area is also entered by a body
// with another tag, which must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Areas,
    testing::Values(
        AreaCase{"AttachFollowsTheBase", R"({"type": "AttachCamera_Area"})", "base", "Pastry", 3},
        AreaCase{"AttachIgnoresOtherTags", R"({"type": "AttachCamera_Area"})", "deadzone", "Previous", 3},
        AreaCase{"FollowTrue", Follow("True"), "base", "Pastry", 3},
        AreaCase{"FollowFalseLooksAtTheFixedPoint", Follow("False"), "base", "Fixed", 3},
        AreaCase{"FollowUnchange", Follow("Unchange"), "base", "Previous", 3},
        AreaCase{"FollowIgnoresOtherTags", Follow("False"), "Untagged", "Previous", 3},
        AreaCase{"SizeOnFocus", Size(R"("cameraSizeOnFocus": 5)"), "base", "Previous", 5},
        AreaCase{"SizeForcedToTheDefault",
                 Size(R"("cameraSizeOnFocus": 5, "forceToCameraDefaultSize": true)"), "base", "Previous", 4},
        AreaCase{"SizeIgnoresOtherTags", Size(R"("cameraSizeOnFocus": 5)"), "deadzone", "Previous", 3}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST_F(AreaScene, FollowFalseMovesTheCameraToTheFixedPoint) {
  Load(Follow("False"), "base");
  // At this rate the step factor is far above 1 and is clamped, so one frame reaches the fixed
  // point plus the offset: (8, 2, 0) + (0, 0, -10).
  follow().smoothSpeed = 1000;
  follow().offset = {0, 0, -10};
  Step(1);
  const engine::Vector3 at = follow().transform().position();
  EXPECT_FLOAT_EQ(at.x, 8);
  EXPECT_FLOAT_EQ(at.y, 2);
  EXPECT_FLOAT_EQ(at.z, -10);
}

TEST_F(AreaScene, SizeAreaRunsItsCurveOverItsTime) {
  // No frames run during loading, so the loop sees the size change from its first frame.
  Load(Size(R"("cameraSizeOnFocus": 6)", "1"), "base", 0);
  float last = 3;
  int risingFrames = 0;
  // 80 frames outlast the 60 of the transition, so the loop also shows that the size does not fall
  // back afterwards.
  for (int frame = 0; frame < 80; ++frame) {
    Step(1);
    const float size = follow().main()->orthographicSize;
    EXPECT_GE(size, last) << "frame " << frame;
    if (size > last) ++risingFrames;
    last = size;
  }
  // The size climbs 3 units in one second, or 3 * kFrame per frame, and the transition may stop
  // one frame short of its end.
  EXPECT_NEAR(last, 6, 3.0f * kFrame + 1e-4f);
  EXPECT_NEAR(risingFrames, 60, 2) << "one second of frames";
}

}  // namespace
