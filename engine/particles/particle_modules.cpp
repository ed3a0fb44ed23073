/*
 * Binds the fields of the particle modules to the names they have in scene files, and gives
 * bounds-checked access to the bursts of an emission module. Each `Describe` pairs a name with a
 * member, so changing a string changes the file format, while renaming a member alone does not.
 */
#include "engine/particles/particle_modules.hpp"

#include "engine/render/render_assets.hpp"

namespace engine {

void MainModule::Describe(Fields<MainModule>& f) {
  f.Add("duration", &MainModule::duration)
      .Add("loop", &MainModule::loop)
      .Add("startDelay", &MainModule::startDelay)
      .Add("startLifetime", &MainModule::startLifetime)
      .Add("startSpeed", &MainModule::startSpeed)
      .Add("startSize", &MainModule::startSize)
      .Add("startRotation", &MainModule::startRotation)
      .Add("startColor", &MainModule::startColor)
      .Add("gravityModifier", &MainModule::gravityModifier)
      .Add("simulationSpace", &MainModule::simulationSpace)
      .Add("simulationSpeed", &MainModule::simulationSpeed)
      .Add("playOnAwake", &MainModule::playOnAwake)
      .Add("maxParticles", &MainModule::maxParticles);
}

void Burst::Describe(Fields<Burst>& f) {
  // `probability` is not a constructor parameter, so a burst built in code keeps 1 unless the
  // field is set afterwards.
  f.Add("time", &Burst::time)
      .Add("count", &Burst::count)
      .Add("cycleCount", &Burst::cycleCount)
      .Add("repeatInterval", &Burst::repeatInterval)
      .Add("probability", &Burst::probability);
}

void EmissionModule::Describe(Fields<EmissionModule>& f) {
  f.Add("enabled", &EmissionModule::enabled)
      .Add("rateOverTime", &EmissionModule::rateOverTime)
      .Add("bursts", &EmissionModule::bursts);
}

Burst EmissionModule::GetBurst(int index) const {
  // Returns a copy, so changes to it reach the module only through `SetBurst`. The sign is tested
  // before the cast, which would turn -1 into a huge index.
  return index >= 0 && index < burstCount() ? bursts[static_cast<size_t>(index)] : Burst{};
}

void EmissionModule::SetBurst(int index, const Burst& burst) {
  if (index >= 0 && index < burstCount()) bursts[static_cast<size_t>(index)] = burst;
}

void ShapeModule::Describe(Fields<ShapeModule>& f) {
  // `angle` matters only to cones, and `mesh` and `meshShapeType` only to the mesh shape; the
  // other shapes ignore them when sampled.
  f.Add("enabled", &ShapeModule::enabled)
      .Add("shapeType", &ShapeModule::shapeType)
      .Add("radius", &ShapeModule::radius)
      .Add("radiusThickness", &ShapeModule::radiusThickness)
      .Add("angle", &ShapeModule::angle)
      .Add("meshShapeType", &ShapeModule::meshShapeType)
      .Add("mesh", &ShapeModule::mesh)
      .Add("position", &ShapeModule::position)
      .Add("rotation", &ShapeModule::rotation)
      .Add("scale", &ShapeModule::scale);
}

void ColorOverLifetimeModule::Describe(Fields<ColorOverLifetimeModule>& f) {
  // Unlike emission and shape, the over-lifetime modules are disabled by default.
  f.Add("enabled", &ColorOverLifetimeModule::enabled).Add("color", &ColorOverLifetimeModule::color);
}

void SizeOverLifetimeModule::Describe(Fields<SizeOverLifetimeModule>& f) {
  f.Add("enabled", &SizeOverLifetimeModule::enabled).Add("size", &SizeOverLifetimeModule::size);
}

}  // namespace engine
