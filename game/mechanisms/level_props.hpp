#pragma once
/// One-line level props.
///
/// `EggOffSet`: when it starts, sets the texture offset of "_MainTex" on its
/// object's renderer's own material to (`Xoffset`, `Yoffset`).
///
/// `ForceBaseRotation_Area`: the pastry (a collider tagged "base") entering
/// turns the pastry's object to the world Euler angles `orientationToApply`
/// and gives its body back the velocity it had, so it keeps its speed and
/// direction of travel. A pastry object without a body is left alone.
///
/// `ForcePhysicMaterial`: `SwitchMaterial(i)` gives `ontoApply` the surface
/// `materials[i]`; an index outside the list does nothing (and is logged
/// once), as does an unset collider.
///
/// `ObjectActivation`: `ColEnable(1)` enables every collider of `Col` that is
/// set, `ColEnable(0)` disables them; other values do nothing.
///
/// `ObjectRotation`: each physics step turns the object about its own axes
/// by `Axis` × `speed` × the step, in degrees.
///
/// `planet_rotation`: each frame turns the object around its parent's world
/// position, about the parent's up direction, by `degreeValue` × the frame
/// time; a root object stays.
///
/// `FlipShadow` and `MaterialsByWorlds` have no fields and do nothing.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

class EggOffSet : public engine::MonoBehaviour {
 public:
  float Xoffset = 0;
  float Yoffset = 0;
  /// Run-time state.
  engine::Handle<engine::Renderer> rend;

  void Start() override;

  static void Describe(engine::Fields<EggOffSet>& f);
};

class ForceBaseRotation_Area : public engine::MonoBehaviour {
 public:
  /// Euler degrees.
  engine::Vector3 orientationToApply{0, 0, 0};

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<ForceBaseRotation_Area>& f);
};

class ForcePhysicMaterial : public engine::MonoBehaviour {
 public:
  std::vector<engine::PhysicMaterial> materials;
  engine::Handle<engine::Collider> ontoApply;

  void SwitchMaterial(int idMaterialToApply);

  static void Describe(engine::Fields<ForcePhysicMaterial>& f);
};

class ObjectActivation : public engine::MonoBehaviour {
 public:
  std::vector<engine::Handle<engine::Collider>> Col;

  void ColEnable(int B);

  static void Describe(engine::Fields<ObjectActivation>& f);
};

class ObjectRotation : public engine::MonoBehaviour {
 public:
  float speed = 5;
  engine::Vector3 Axis{0, 0, 0};

  void FixedUpdate() override;

  static void Describe(engine::Fields<ObjectRotation>& f);
};

class planet_rotation : public engine::MonoBehaviour {
 public:
  /// Degrees per second.
  float degreeValue = 0;

  void Update() override;

  static void Describe(engine::Fields<planet_rotation>& f);
};

class FlipShadow : public engine::MonoBehaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<FlipShadow>&) {}
};

class MaterialsByWorlds : public engine::MonoBehaviour {
 public:
  static void Describe(engine::Fields<MaterialsByWorlds>&) {}
};
