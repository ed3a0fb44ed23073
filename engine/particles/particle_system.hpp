#pragma once
/// `ParticleSystem`: emits, moves and ends particles; a
/// `ParticleSystemRenderer` on the same object draws them.
///
/// States. A system is stopped, playing or paused, and emitting or not:
/// - `Play` resumes a paused system where it was; a system that is playing
///   and emitting goes on; any other (stopped, or playing out its last
///   particles) starts again: `time` back to 0, a new start delay, bursts
///   armed again, emitting. Live particles are kept.
/// - `Pause` holds a playing system: particles stay where they are and
///   `time` stands still until `Play`.
/// - `Stop` ends emission and puts `time` back to 0. With `StopEmitting`
///   the live particles play out their lives (a paused system keeps holding
///   them until `Play`); with `StopEmittingAndClear` they are removed.
/// - `Clear` removes the live particles and nothing else.
/// - A system that is not emitting and has no particles left is stopped,
///   whenever that happens.
/// - `Emit(count)` adds particles at once, wherever the system is in its
///   cycle; a stopped system plays them out without emitting more.
/// - `Simulate(t)` fast-forwards by t seconds (from the start with
///   `restart`) and leaves the system paused.
/// The `withChildren` forms act on this system and then on every particle
/// system below its object (inactive ones included), depth first in child
/// order.
///
/// Time. Playing systems advance once per frame, after `LateUpdate` and
/// before the frame is drawn (`ParticleSimulation`, order key 390), by the
/// frame's scaled delta time × `main.simulationSpeed`. In one step the live
/// particles first age and move (velocity += gravity × `gravityModifier` ×
/// dt, then position += velocity × dt; a particle whose remaining lifetime
/// reaches 0 is removed), then emission runs: the start delay counts down,
/// then `time` advances through the cycle; the rate emits its particles
/// (fractions carry over to the next step) and each burst firing whose time
/// was reached emits its count. Particles born in a step are placed at
/// their birth point with their full lifetime. At the end of a cycle a
/// looping system starts the next one (bursts fire again); another stops
/// emitting. Emission never exceeds `main.maxParticles` live particles.
///
/// Space. Shape points are in the object's frame scaled by its world scale.
/// In `Local` space particles are kept relative to the object's position
/// and rotation and move with it; in `World` space they are placed in the
/// world at birth and stay there. Particle sizes are world units either
/// way. Gravity is the physics gravity.
///
/// Randomness. Each system draws from its own generator, seeded with
/// `randomSeed`, or, with `useAutoRandomSeed`, with a seed drawn from the
/// world's particle seeds (made from the world's seed, apart from the
/// game's `Random`) each time it starts. So one seed and one input give the
/// same particles, and effects never shift the game's random numbers.
///
/// Lifetime. A disabled system, or one on an inactive object, keeps its
/// state and particles but neither advances nor draws. Becoming active and
/// enabled with `main.playOnAwake` calls `Play()` (without children).
/// Copies of a template start stopped with no particles. A destroyed
/// system stops advancing and drawing at once (it is disabled first) and
/// its particles go with it at the end of the frame.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/particles/particle_modules.hpp"
#include "engine/particles/particle_shape.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class ParticleSimulation;

/// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position{0, 0, 0};
  /// Units per second.
  Vector3 velocity{0, 0, 0};
  /// Degrees.
  float rotation = 0;
  float startSize = 1;
  Color startColor{1, 1, 1, 1};
  /// Seconds the particle was born to live.
  float startLifetime = 1;
  /// Seconds left; the particle ends when this reaches 0.
  float remainingLifetime = 1;
  /// Fixes the particle's lerp factors in the over-lifetime modules.
  uint32_t randomSeed = 0;

  /// 0 at birth, 1 at death.
  [[nodiscard]] float normalizedAge() const {
    return startLifetime > 0 ? Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
  }
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
 public:
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  /// Seeds the generator with a fresh seed at each start (see the header).
  bool useAutoRandomSeed = true;
  /// The generator's seed when `useAutoRandomSeed` is off.
  uint32_t randomSeed = 0;

  static void Describe(Fields<ParticleSystem>& f);

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  /// Emits `count` particles now (nothing for count <= 0); this system only.
  void Emit(int count);
  /// Advances by `t` seconds at once, in steps of at most 1/60 s, and
  /// pauses. With `restart` the system first clears and starts from 0.
  void Simulate(float t, bool withChildren = true, bool restart = true);

  [[nodiscard]] bool isPlaying() const { return _state == State::Playing; }
  [[nodiscard]] bool isPaused() const { return _state == State::Paused; }
  [[nodiscard]] bool isStopped() const { return _state == State::Stopped; }
  [[nodiscard]] bool isEmitting() const { return _emitting; }
  [[nodiscard]] int particleCount() const { return static_cast<int>(_particles.size()); }
  /// Seconds into the current cycle, in [0, duration].
  [[nodiscard]] float time() const { return _time; }

  /// The live particles, oldest first.
  [[nodiscard]] std::span<const Particle> particles() const { return _particles; }
  /// Replaces the live particles (at most `main.maxParticles` are kept).
  void SetParticles(std::span<const Particle> particles);
  /// Start colour times the colour over lifetime at the particle's age.
  [[nodiscard]] Color GetCurrentColor(const Particle& particle) const;
  /// Start size times the size over lifetime at the particle's age.
  [[nodiscard]] float GetCurrentSize(const Particle& particle) const;
  /// Where a position in simulation space is in the world.
  [[nodiscard]] Matrix4x4 SimulationToWorldMatrix() const;

  /// One step of `dt` scaled seconds with `gravity` (world units per s²);
  /// the particle simulation calls this for playing systems.
  void Step(float dt, Vector3 gravity);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };

  template <class F>
  void ForHierarchy(bool withChildren, F&& f);
  void PlayOne();
  void Restart();
  void Reseed();
  void StopIfDone();
  void Advance(float dt);
  void EmitBursts(float to, float duration);
  void Spawn(int count, float normalizedTime);
  [[nodiscard]] float Duration() const;

  ParticleSimulation* _simulation = nullptr;
  State _state = State::Stopped;
  bool _emitting = false;
  float _time = 0;
  float _delay = 0;
  double _rateCarry = 0;
  std::vector<int> _burstFired;
  std::vector<Particle> _particles;
  Rng _rng;
  ShapeSampler _sampler;
};

}  // namespace engine
