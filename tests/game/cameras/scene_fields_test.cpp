// Every camera component loads from a scene file by its own name, with the
// fields the level editor sets.

#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/cameras/camera_manned.hpp"
#include "game/cameras/camera_size_area.hpp"
#include "game/cameras/camera_zoom.hpp"
#include "game/cameras/face_cam.hpp"
#include "game/cameras/follow_static_angle.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::Tools::CameraManned;
using Oskavel::Tools::Delimitor;
using Oskavel::TumboKruffel::CameraFollow;
using Oskavel::TumboKruffel::CameraFollow_Area;
using Oskavel::TumboKruffel::CameraSize_Area;
using Oskavel::TumboKruffel::EnumToBoolean;

class CameraScene : public tumbo_test::WorldTest {};

// Loads one scene and compares the fields with the values written in it. No frame is stepped, so
// whatever is checked must be in place when loading returns, including the references that
// components look up on their own object.
TEST_F(CameraScene, EveryComponentLoadsByNameWithItsFields) {
  // References are written as the id of an object, not its name. The camera's target names
  // "pastry" before that object appears, so the order of objects in the file must not matter. Most
  // types use their short name, whatever their namespace; CameraManned is written with its full
  // dotted name, so both forms have to load.
  content.Write("scenes/Fields.json", R"({"objects": [
    {"name": "Level Camera", "components": [{"type": "Camera", "orthographic": true},
      {"type": "CameraFollow", "target": "pastry", "smoothSpeed": 2, "offset": [0, 1, -10], "defaultSize": 5}]},
    {"name": "Pastry", "id": "pastry", "tag": "base"},
    {"name": "Area", "components": [{"type": "AttachCamera_Area"},
      {"type": "CameraFollow_Area", "cameraFollowBase": "False", "positionWhenFollowDisable": "pastry"},
      {"type": "CameraSize_Area", "cameraSizeOnFocus": 7, "forceToCameraDefaultSize": true, "timeTransition": 2,
       "cameraSizeOverTime": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
       "useHotspots": true, "hotspot1": [1, 2, 3], "hotspot2": [-1, -2, -3]},
      {"type": "CameraZoom", "Zoom2": 4, "duration": 0.5}]},
    {"name": "Sign", "components": [{"type": "FaceCam"}, {"type": "FollowStaticAngle"}, {"type": "CameraProjection"}]},
    {"name": "Limits", "id": "limits", "components": [{"type": "Delimitor", "circular": true, "around": true,
      "center": [1, 1, 1], "up": 10, "right": 20, "left": 30, "down": 40,
      "bounds": {"x": -1, "y": -2, "width": 3, "height": 4}, "limits": [1, 2, 3, 4],
      "useElasticity": true, "elasticity": 6}]},
    {"name": "Manned", "components": [{"type": "Oskavel.Tools.CameraManned",
      "targets": [{"target": "pastry", "delimitor": "limits"}, {"target": "pastry"}], "selectedIndex": 1,
      "distance": 8, "defaultDistance": true, "sensibility": 2, "inputType": "Data", "boundBy": "Rotation",
      "useTranslation": false, "speedTranslation": 3, "speedDistanceTranslation": true,
      "reverseAxisTranslation": true, "useRotation": false, "speedRotation": 4, "speedDistanceRotation": false,
      "reverseAxisRotation": true}]}
  ]})");
  world().scenes().LoadSceneNow("Fields");
  engine::GameObject* pastry = engine::GameObject::Find("Pastry");
  const auto& follow = *engine::GameObject::Find("Level Camera")->GetComponent<CameraFollow>();
  EXPECT_EQ(follow.target.Get(), &pastry->transform());
  EXPECT_EQ(follow.smoothSpeed, 2);
  EXPECT_EQ(follow.offset, (engine::Vector3{0, 1, -10}));
  EXPECT_EQ(follow.defaultSize, 5);
  // The file has no key for this camera; the component finds the Camera listed before it on its
  // own object.
  EXPECT_NE(follow.main(), nullptr) << "the camera on its object";

  engine::GameObject* area = engine::GameObject::Find("Area");
  const auto& followArea = *area->GetComponent<CameraFollow_Area>();
  // The field is an enum, so the file gives the quoted name "False" and not a JSON boolean.
  EXPECT_EQ(followArea.cameraFollowBase, EnumToBoolean::False);
  EXPECT_EQ(followArea.positionWhenFollowDisable.Get(), &pastry->transform());
  const auto& size = *area->GetComponent<CameraSize_Area>();
  EXPECT_EQ(size.cameraSizeOnFocus, 7);
  EXPECT_TRUE(size.forceToCameraDefaultSize);
  EXPECT_EQ(size.timeTransition, 2);
  // The curve is written as a list of keys, and its length is the number of keys, here two.
  EXPECT_EQ(size.cameraSizeOverTime.length(), 2);
  EXPECT_TRUE(size.useHotspots);
  EXPECT_EQ(size.hotspot1, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(size.hotspot2, (engine::Vector3{-1, -2, -3}));
  EXPECT_EQ(size.area.Get(), &followArea) << "the area on the same object";
  const auto& zoom = *area->GetComponent<CameraZoom>();
  EXPECT_EQ(zoom.Zoom2, 4);
  EXPECT_EQ(zoom.duration, 0.5f);

  engine::GameObject* sign = engine::GameObject::Find("Sign");
  // Neither of these two is given fields in the file, so the check is simply that the type name
  // produced a component. FollowStaticAngle, like CameraZoom, lives outside the namespaces of the
  // others.
  EXPECT_NE(sign->GetComponent<Oskavel::TumboKruffel::FaceCam>(), nullptr);
  EXPECT_NE(sign->GetComponent<FollowStaticAngle>(), nullptr);

  const auto& limits = *engine::GameObject::Find("Limits")->GetComponent<Delimitor>();
  // The accessors answer for differently named keys: Spherical() for "circular" and Circular() for
  // "around".
  EXPECT_TRUE(limits.Spherical());
  EXPECT_TRUE(limits.Circular());
  EXPECT_EQ(limits.center, (engine::Vector3{1, 1, 1}));
  // The file gives 10, 20, 30 and 40, so a limit that failed to load would change the sum unless
  // its default were the same.
  EXPECT_EQ(limits.up + limits.right + limits.left + limits.down, 100);
  // A Rect is written as an object with named parts, while the Vector4 below is a plain array in
  // x, y, z, w order.
  EXPECT_EQ(limits.bounds, (engine::Rect{-1, -2, 3, 4}));
  EXPECT_EQ(limits.limits, (engine::Vector4{1, 2, 3, 4}));
  EXPECT_TRUE(limits.useElasticity);
  EXPECT_EQ(limits.elasticity, 6);

  const auto& manned = *engine::GameObject::Find("Manned")->GetComponent<CameraManned>();
  // Asserted, not just expected, because the lines below index both entries.
  ASSERT_EQ(manned.targets.size(), 2u);
  EXPECT_EQ(manned.targets[0].target.Get(), &pastry->transform());
  // The type of the field decides what an id becomes: for target the object's Transform, here the
  // Delimitor component on the object.
  EXPECT_EQ(manned.targets[0].delimitor.Get(), &limits);
  // The second entry leaves the key out, which must load as an empty reference and not repeat the
  // first entry's.
  EXPECT_FALSE(manned.targets[1].delimitor);
  EXPECT_EQ(manned.selectedIndex, 1);
  EXPECT_EQ(manned.distance, 8);
  EXPECT_TRUE(manned.defaultDistance);
  EXPECT_EQ(manned.sensibility, 2);
  // Enum values are read by the name of the enumerator, as is boundBy below.
  EXPECT_EQ(manned.inputType, CameraManned::InputType::Data);
  EXPECT_EQ(manned.boundBy, CameraManned::BoundType::Rotation);
  EXPECT_FALSE(manned.useTranslation);
  EXPECT_EQ(manned.speedTranslation, 3);
  EXPECT_TRUE(manned.speedDistanceTranslation);
  EXPECT_TRUE(manned.reverseAxisTranslation);
  EXPECT_FALSE(manned.useRotation);
  EXPECT_EQ(manned.speedRotation, 4);
  EXPECT_FALSE(manned.speedDistanceRotation);
  EXPECT_TRUE(manned.reverseAxisRotation);
}

}  // namespace
