/*
 * Holds small, independent level components that share no state. Some act at start or on a trigger
 * entry, and the rotating ones advance by elapsed time. Others wait for an operation with an
 * integer argument, which Describe registers by name.
 */
#include "game/mechanisms/level_props.hpp"

#include "engine/render/material.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

TUMBO_COMPONENT(EggOffSet, "EggOffSet");
TUMBO_COMPONENT(ForceBaseRotation_Area, "ForceBaseRotation_Area");
TUMBO_COMPONENT(ForcePhysicMaterial, "ForcePhysicMaterial");
TUMBO_COMPONENT(ObjectActivation, "ObjectActivation");
TUMBO_COMPONENT(ObjectRotation, "ObjectRotation");
TUMBO_COMPONENT(planet_rotation, "planet_rotation");
TUMBO_COMPONENT(FlipShadow, "FlipShadow");
TUMBO_COMPONENT(MaterialsByWorlds, "MaterialsByWorlds");

void EggOffSet::Describe(engine::Fields<EggOffSet>& f) {
  f.Add("Xoffset", &EggOffSet::Xoffset).Add("Yoffset", &EggOffSet::Yoffset);
}

void EggOffSet::Start() {
  rend = GetComponent<engine::Renderer>();
  // The offset is written here only, so changing Xoffset or Yoffset after Start has no effect.
  if (engine::Renderer* r = rend.Get()) r->material()->SetTextureOffset("_MainTex", {Xoffset, Yoffset});
}

void ForceBaseRotation_Area::Describe(engine::Fields<ForceBaseRotation_Area>& f) {
  f.Add("orientationToApply", &ForceBaseRotation_Area::orientationToApply);
}

void ForceBaseRotation_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  engine::Rigidbody* body = other.GetComponent<engine::Rigidbody>();
  if (body == nullptr) return;
  // Read before the turn and written back after it, so the order matters. Only this velocity is
  // kept; angular velocity is not restored here.
  const engine::Vector3 velocity = body->velocity();
  other.transform().SetRotation(engine::Euler(orientationToApply));
  body->SetVelocity(velocity);
}

void ForcePhysicMaterial::Describe(engine::Fields<ForcePhysicMaterial>& f) {
  f.Add("materials", &ForcePhysicMaterial::materials).Add("ontoApply", &ForcePhysicMaterial::ontoApply);
  f.Operation<&ForcePhysicMaterial::SwitchMaterial>("SwitchMaterial");
}

void ForcePhysicMaterial::SwitchMaterial(int idMaterialToApply) {
  // The index is looked up before the collider is checked, so a bad index is reported even when
  // ontoApply is unset.
  const engine::PhysicMaterial* chosen = engine::At(*this, materials, idMaterialToApply, "materials");
  engine::Collider* target = ontoApply.Get();
  if (chosen != nullptr && target != nullptr) target->material = *chosen;
}

void ObjectActivation::Describe(engine::Fields<ObjectActivation>& f) {
  f.Add("Col", &ObjectActivation::Col);
  f.Operation<&ObjectActivation::ColEnable>("ColEnable");
}

void ObjectActivation::ColEnable(int B) {
  // Without this test a value such as 2 would make B == 1 false below and disable the colliders.
  if (B != 0 && B != 1) return;
  for (const engine::Handle<engine::Collider>& c : Col) {
    if (engine::Collider* collider = c.Get()) collider->SetEnabled(B == 1);
  }
}

void ObjectRotation::Describe(engine::Fields<ObjectRotation>& f) {
  f.Add("speed", &ObjectRotation::speed).Add("Axis", &ObjectRotation::Axis);
}

// Axis is not normalised, so its length scales the rate: Axis (0, 2, 0) at speed 5 turns 10
// degrees per second, or 0.2 in a step of 0.02 s.
void ObjectRotation::FixedUpdate() { transform().Rotate(Axis * speed * engine::Time::fixedDeltaTime()); }

void planet_rotation::Describe(engine::Fields<planet_rotation>& f) {
  f.Add("degreeValue", &planet_rotation::degreeValue);
}

void planet_rotation::Update() {
  const engine::Transform* parent = transform().parent();
  if (parent == nullptr) return;
  // Pivot and axis are read from the parent every frame, so the orbit follows a parent that moves
  // or tilts. A degreeValue of 90 takes four seconds per turn.
  transform().RotateAround(parent->position(), parent->up(), degreeValue * engine::Time::deltaTime());
}

void FlipShadow::OnTriggerEnter(engine::Collider& other) {
  // Which shadow flips, and when, is not settled; the tag test alone stays.
  (void)other.CompareTag("base");
}
