/*
 * Runs one particle system from start to stop: it ages and moves the live particles and gives
 * birth to new ones. Play, Pause and Stop set the state, while motion happens in Step, which moves
 * the survivors and then lets Advance walk the cycle time and pass births from the rate and the
 * bursts to Spawn. StopIfDone brings the state back to Stopped once emission and particles have
 * both ended. Random choices come from one generator in call order, so adding, dropping or
 * reordering a draw changes what a given seed produces.
 */
#include "engine/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/particles/particle_simulation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

// Keeps Duration() above zero, since cycle times are divided by it.
constexpr float kMinDuration = 0.05f;
// Keeps a burst that repeats without end from firing forever in one step.
constexpr float kMinRepeatInterval = 0.001f;
constexpr float kSimulateStep = 1.0f / 60.0f;
// Rate sums that land a rounding error short of a whole particle still emit it.
constexpr double kRateSlack = 1e-4;

// Maps the low 16 bits to a factor from 0 to 1: 0 gives 0 and 0xFFFF gives 1. Higher bits are
// ignored.
float Lerp16(uint32_t bits) { return static_cast<float>(bits & 0xFFFFu) / 65535.0f; }

}  // namespace

TUMBO_COMPONENT(engine::ParticleSystem, "ParticleSystem");

// Registers the settings only; play state, live particles and the generator are left out.
void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f.Add("main", &ParticleSystem::main)
      .Add("emission", &ParticleSystem::emission)
      .Add("shape", &ParticleSystem::shape)
      .Add("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Add("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
      .Add("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::Awake() {
  _simulation = gameObject().world().GetSystem<ParticleSimulation>();
  // Seeds the generator here too, so that Emit on a system that was never started draws from a
  // seeded generator.
  Reseed();
}

void ParticleSystem::OnEnable() {
  if (_simulation != nullptr) _simulation->Add(*this);
  // Without children, because each system below has its own playOnAwake to go by.
  if (main.playOnAwake) Play(false);
}

// Only leaves the step list: the state is untouched, so isPlaying() can still be true while
// disabled.
void ParticleSystem::OnDisable() {
  if (_simulation != nullptr) _simulation->Remove(*this);
}

template <class F>
void ParticleSystem::ForHierarchy(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // GetComponentsInChildren lists this object's own systems first, then
  // the descendants' depth first.
  for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForHierarchy(withChildren, [](ParticleSystem& s) { s.PlayOne(); });
}

void ParticleSystem::PlayOne() {
  if (_state == State::Paused) {
    // Resuming skips Restart, so the time, the remaining delay, the burst counts and the random
    // sequence go on unbroken.
    _state = State::Playing;
  } else if (_state != State::Playing || !_emitting) {
    Restart();
  }
}

void ParticleSystem::Restart() {
  // Must come before the start delay is drawn, so that the delay too follows from the new seed.
  Reseed();
  _state = State::Playing;
  _emitting = true;
  _time = 0;
  _delay = std::max(main.startDelay.Evaluate(0, _rng.Value()), 0.0f);
  _rateCarry = 0;
  _burstFired.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Reseed() {
  // Each automatic seed uses up one value of the sequence shared by the world's systems. Without a
  // simulation, randomSeed is the fallback.
  const uint32_t seed = useAutoRandomSeed && _simulation != nullptr ? _simulation->NextSeed() : randomSeed;
  _rng.Seed(seed);
}

void ParticleSystem::Pause(bool withChildren) {
  ForHierarchy(withChildren, [](ParticleSystem& s) {
    if (s._state == State::Playing) s._state = State::Paused;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  ForHierarchy(withChildren, [stopBehavior](ParticleSystem& s) {
    s._emitting = false;
    s._time = 0;
    s._delay = 0;
    if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) s._particles.clear();
    // With live particles left the state stays as it is, and a playing system stops in the Step
    // that removes the last one.
    s.StopIfDone();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForHierarchy(withChildren, [](ParticleSystem& s) {
    s._particles.clear();
    s.StopIfDone();
  });
}

void ParticleSystem::StopIfDone() {
  if (!_emitting && _particles.empty()) _state = State::Stopped;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Spawn(count, _time / Duration());
  // Playing without _emitting: Step moves the new particles but skips Advance, then StopIfDone
  // ends the system after the last death.
  if (_state == State::Stopped && !_particles.empty()) _state = State::Playing;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  const Vector3 gravity = Physics::gravity();
  ForHierarchy(withChildren, [t, restart, gravity](ParticleSystem& s) {
    if (restart) {
      s._particles.clear();
      // Stopped, not Paused, so that the check below goes through Restart instead of resuming.
      s._state = State::Stopped;
      s._emitting = false;
    }
    if (s._state == State::Paused) s._state = State::Playing;
    if (s._state == State::Stopped) s.Restart();
    // Rounds up, then splits t evenly: 0.04 s is 2.4 steps, so 3 steps of about 0.0133 s. With t
    // at or below 0 no step runs, but the system is still started and paused.
    const int steps = t > 0 ? static_cast<int>(std::ceil(t / kSimulateStep)) : 0;
    for (int i = 0; i < steps && s._state == State::Playing; ++i)
      s.Step(t / static_cast<float>(steps), gravity);
    // A system that ran out during the steps is already Stopped and stays so.
    if (s._state == State::Playing) s._state = State::Paused;
  });
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const size_t keep = std::min(particles.size(), static_cast<size_t>(std::max(main.maxParticles, 0)));
  _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(keep));
  if (_state == State::Stopped && !_particles.empty()) _state = State::Playing;
  // An empty span on a system that is not emitting leaves nothing to play, so it stops here.
  StopIfDone();
}

Color ParticleSystem::GetCurrentColor(const Particle& particle) const {
  if (!colorOverLifetime.enabled) return particle.startColor;
  return particle.startColor *
         colorOverLifetime.color.Evaluate(particle.normalizedAge(), Lerp16(particle.randomSeed >> 16));
}

float ParticleSystem::GetCurrentSize(const Particle& particle) const {
  if (!sizeOverLifetime.enabled) return particle.startSize;
  return particle.startSize *
         sizeOverLifetime.size.Evaluate(particle.normalizedAge(), Lerp16(particle.randomSeed));
}

// Leaves out the object's scale, because Spawn has already multiplied it into the positions.
Matrix4x4 ParticleSystem::SimulationToWorldMatrix() const {
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) return Matrix4x4{1};
  return glm::translate(Matrix4x4{1}, transform().position()) * glm::mat4_cast(transform().rotation());
}

float ParticleSystem::Duration() const { return std::max(main.duration, kMinDuration); }

void ParticleSystem::Step(float dt, Vector3 gravity) {
  if (_state != State::Playing) return;
  dt *= main.simulationSpeed;
  // Returns before any random draw, so frames with no time passing do not shift the random
  // sequence.
  if (dt <= 0) return;
  const float modifier = main.gravityModifier.Evaluate(_time / Duration(), _rng.Value());
  Vector3 g = gravity * modifier;
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local && modifier != 0) {
    // Local particles live in the object's rotated frame, so world gravity is turned into that
    // frame first.
    g = glm::inverse(transform().rotation()) * g;
  }
  // Packs survivors to the front in one pass. kept never exceeds i, so no unread particle is
  // overwritten and the oldest-first order holds.
  size_t kept = 0;
  for (size_t i = 0; i < _particles.size(); ++i) {
    Particle& p = _particles[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    // Copying a particle onto itself stalls the store forwarding; survivors
    // move down only once one has died.
    if (kept != i) _particles[kept] = p;
    ++kept;
  }
  _particles.resize(kept);
  // Runs after the ageing loop, so that newborns are not aged or moved in the step of their birth.
  if (_emitting) Advance(dt);
  StopIfDone();
}

// Spends dt on the delay first and the rest on emission: with 0.05 s of delay left and a dt of
// 0.08, 0.03 s reach the cycle. The loop splits that rest at cycle ends, so a looping system with
// a 1 s duration at 0.9 s and 0.3 s to spend emits for 0.1 s, then for 0.2 s of the next cycle.
void ParticleSystem::Advance(float dt) {
  if (_delay > 0) {
    const float waited = std::min(_delay, dt);
    _delay -= waited;
    dt -= waited;
  }
  const float duration = Duration();
  while (dt > 0 && _emitting) {
    const float from = _time;
    // The step's own length, not to - from, so that rounding of the cycle
    // time never loses emission.
    const float step = std::min(dt, duration - from);
    // Set to duration itself at the cycle's end, so the end test below cannot miss it through
    // rounding.
    const float to = dt < duration - from ? from + dt : duration;
    dt -= step;
    if (emission.enabled) {
      const float rate = emission.rateOverTime.Evaluate(from / duration, _rng.Value());
      _rateCarry += static_cast<double>(std::max(rate, 0.0f)) * step;
      const int due = static_cast<int>(std::floor(_rateCarry + kRateSlack));
      if (due > 0) {
        // May leave the carry slightly negative when the slack rounded up, so the early particle
        // is paid back later.
        _rateCarry -= due;
        Spawn(due, to / duration);
      }
      EmitBursts(to, duration);
    }
    _time = to;
    if (_time >= duration) {
      if (main.loop) {
        _time = 0;
        _burstFired.assign(emission.bursts.size(), 0);
      } else {
        _emitting = false;
      }
    }
  }
}

void ParticleSystem::EmitBursts(float to, float duration) {
  // Bursts can be added or removed during a cycle; added entries start with no firings counted.
  _burstFired.resize(emission.bursts.size(), 0);
  for (size_t i = 0; i < emission.bursts.size(); ++i) {
    const Burst& b = emission.bursts[i];
    int& fired = _burstFired[i];
    const float interval = std::max(b.repeatInterval, kMinRepeatInterval);
    // A cycleCount of 0 or less repeats until the cycle ends: with duration 5, time 4 and interval
    // 0.5 it fires at 4 and 4.5, and the one at 5 is cut off.
    while (b.cycleCount <= 0 || fired < b.cycleCount) {
      const float at = b.time + static_cast<float>(fired) * interval;
      if (at > to || at >= duration) break;
      // Counted before the probability roll, so a failed roll uses up its repetition and the loop
      // moves on.
      ++fired;
      if (b.probability < 1 && _rng.Value() >= b.probability) continue;
      Spawn(static_cast<int>(std::floor(b.count.Evaluate(at / duration, _rng.Value()))), at / duration);
    }
  }
}

void ParticleSystem::Spawn(int count, float normalizedTime) {
  // The room is negative when maxParticles was lowered below the live count; then nothing is born.
  count = std::min(count, std::max(main.maxParticles, 0) - particleCount());
  if (count <= 0) return;
  const Transform& t = transform();
  const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
  const Vector3 scale = t.lossyScale();
  const Vector3 origin = world ? t.position() : Vector3{0, 0, 0};
  const Quaternion rotation = world ? t.rotation() : kIdentity;
  const float nt = Clamp01(normalizedTime);
  _particles.reserve(_particles.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const ShapePoint at = _sampler.Sample(shape, _rng);
    Particle p;
    // Scale applies per axis before the rotation, and to the position only: direction and speed
    // are not scaled.
    p.position = origin + rotation * (at.position * scale);
    p.velocity = rotation * at.direction * main.startSpeed.Evaluate(nt, _rng.Value());
    p.startLifetime = std::max(main.startLifetime.Evaluate(nt, _rng.Value()), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Evaluate(nt, _rng.Value());
    p.rotation = main.startRotation.Evaluate(nt, _rng.Value());
    p.startColor = main.startColor.Evaluate(nt, _rng.Value());
    p.randomSeed = static_cast<uint32_t>(_rng.Range(0, 0x7FFFFFFF));
    _particles.push_back(p);
  }
}

}  // namespace engine
