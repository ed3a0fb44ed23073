#pragma once
/// The modules of a `ParticleSystem`, plain records edited in scene files
/// under the names "main", "emission", "shape", "colorOverLifetime" and
/// "sizeOverLifetime". Start values are `MinMaxCurve`s and `MinMaxGradient`s
/// evaluated at the system's normalised time (time / duration) when a
/// particle is born, with a random lerp factor per value. Over-lifetime
/// values are evaluated at the particle's normalised age (0 at birth, 1 at
/// death) with a random lerp factor fixed for the particle.

#include <memory>
#include <utility>
#include <vector>

#include "engine/particles/min_max_curve.hpp"
#include "engine/particles/min_max_gradient.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

/// Where live particles are kept: in the object's frame, so they move with
/// it, or in the world, so the object leaves them behind.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

template <>
struct EnumNames<ParticleSystemSimulationSpace> {
  static constexpr std::pair<ParticleSystemSimulationSpace, const char*> values[] = {
      {ParticleSystemSimulationSpace::Local, "Local"}, {ParticleSystemSimulationSpace::World, "World"}};
};

struct MainModule {
  /// Seconds of one emission cycle (at least 0.05 when used).
  float duration = 5;
  /// Starts a new cycle at the end of each one; otherwise emission ends
  /// after `duration`.
  bool loop = true;
  /// Seconds between `Play` and the start of the cycle; evaluated once per start.
  MinMaxCurve startDelay{0};
  /// Seconds a particle lives.
  MinMaxCurve startLifetime{5};
  /// Units per second along the shape's direction at birth.
  MinMaxCurve startSpeed{5};
  /// Width and height of a particle (the mesh's scale in mesh mode), world units.
  MinMaxCurve startSize{1};
  /// Degrees about the view axis (billboards) or the local Z axis (meshes).
  MinMaxCurve startRotation{0};
  MinMaxGradient startColor{Color{1, 1, 1, 1}};
  /// Multiplies the physics gravity applied to particles (0: none).
  MinMaxCurve gravityModifier{0};
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  /// Multiplies the frame time the system advances by.
  float simulationSpeed = 1;
  /// Plays whenever the component becomes active and enabled.
  bool playOnAwake = true;
  /// Particles alive at most; emission beyond it is dropped.
  int maxParticles = 1000;

  static void Describe(Fields<MainModule>& f);
};

/// A number of particles emitted at once at `time` seconds into each cycle,
/// then again every `repeatInterval` seconds, `cycleCount` times in all (0:
/// until the cycle ends). Each firing happens with `probability`. Firings
/// at or after the end of the cycle never happen.
struct Burst {
  float time = 0;
  /// Evaluated at the system's normalised time; the floor is emitted.
  MinMaxCurve count{30};
  int cycleCount = 1;
  float repeatInterval = 0.01f;
  float probability = 1;

  Burst() = default;
  Burst(float t, MinMaxCurve c, int cycles = 1, float interval = 0.01f)
      : time(t), count(std::move(c)), cycleCount(cycles), repeatInterval(interval) {}
  static void Describe(Fields<Burst>& f);
};

struct EmissionModule {
  bool enabled = true;
  /// Particles per second while emitting.
  MinMaxCurve rateOverTime{10};
  std::vector<Burst> bursts;

  static void Describe(Fields<EmissionModule>& f);
  [[nodiscard]] int burstCount() const { return static_cast<int>(bursts.size()); }
  /// The burst at `index`; a default burst outside the list.
  [[nodiscard]] Burst GetBurst(int index) const;
  /// Replaces the burst at `index`; does nothing outside the list.
  void SetBurst(int index, const Burst& burst);
  void SetBursts(std::vector<Burst> list) { bursts = std::move(list); }
};

/// Shapes particles are born on (values as stored in scene files).
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Mesh = 6, Circle = 10 };

template <>
struct EnumNames<ParticleSystemShapeType> {
  static constexpr std::pair<ParticleSystemShapeType, const char*> values[] = {
      {ParticleSystemShapeType::Sphere, "Sphere"}, {ParticleSystemShapeType::Hemisphere, "Hemisphere"},
      {ParticleSystemShapeType::Cone, "Cone"},     {ParticleSystemShapeType::Box, "Box"},
      {ParticleSystemShapeType::Mesh, "Mesh"},     {ParticleSystemShapeType::Circle, "Circle"}};
};

/// Where on a mesh particles are born.
enum class ParticleSystemMeshShapeType { Vertex = 0, Edge = 1, Triangle = 2 };

template <>
struct EnumNames<ParticleSystemMeshShapeType> {
  static constexpr std::pair<ParticleSystemMeshShapeType, const char*> values[] = {
      {ParticleSystemMeshShapeType::Vertex, "Vertex"},
      {ParticleSystemMeshShapeType::Edge, "Edge"},
      {ParticleSystemMeshShapeType::Triangle, "Triangle"}};
};

/// Where particles are born and which way they start, in the shape's frame
/// (+Z forward), which `position`, `rotation` and `scale` place in the
/// object's frame:
/// - `Sphere`: inside a ball of `radius`, moving outwards; `Hemisphere`: its
///   +Z half.
/// - `Cone`: on a disc of `radius` in the XY plane, moving along +Z, tilted
///   outwards up to `angle` degrees at the rim.
/// - `Box`: inside the unit box (sized by `scale`), moving along +Z.
/// - `Circle`: on a disc of `radius` in the XY plane, moving outwards in it.
/// - `Mesh`: on `mesh`: at one of its vertices (`Vertex`), on one of its
///   triangles' edges (`Edge`) or anywhere on its triangles (`Triangle`,
///   each triangle as likely as its area), moving along the surface normal
///   (the vertex normals blended, or the face's normal when the mesh has
///   none). A missing or empty mesh emits at the shape's centre along +Z.
/// `radiusThickness` is the part of the radius that emits, from the rim
/// inwards: 1 fills the volume or disc, 0 only its surface or rim.
/// A disabled shape emits at the object's origin along +Z.
struct ShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1;
  float radiusThickness = 1;
  /// Degrees (cone only).
  float angle = 25;
  ParticleSystemMeshShapeType meshShapeType = ParticleSystemMeshShapeType::Vertex;
  std::shared_ptr<Mesh> mesh;
  Vector3 position{0, 0, 0};
  /// Euler angles in degrees.
  Vector3 rotation{0, 0, 0};
  Vector3 scale{1, 1, 1};

  static void Describe(Fields<ShapeModule>& f);
};

/// Multiplies each particle's start colour by `color` at its normalised age.
struct ColorOverLifetimeModule {
  bool enabled = false;
  MinMaxGradient color{Color{1, 1, 1, 1}};
  static void Describe(Fields<ColorOverLifetimeModule>& f);
};

/// Multiplies each particle's start size by `size` at its normalised age.
struct SizeOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve size{1};
  static void Describe(Fields<SizeOverLifetimeModule>& f);
};

}  // namespace engine
