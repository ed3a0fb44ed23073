#include "engine/particles/particle_simulation.hpp"

#include <algorithm>

#include "engine/particles/particle_system.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_WORLD_SYSTEM(engine::ParticleSimulation, 390);

// A fixed offset keeps the particle seeds apart from the game's generator,
// which starts from the same world seed.
ParticleSimulation::ParticleSimulation(World& world)
    : _seeds(world.settings().seed ^ 0x9E3779B97F4A7C15ull) {}

void ParticleSimulation::Render(World& world) {
  const float dt = world.clock().deltaTime();
  const Vector3 gravity = Physics::gravity();
  for (ParticleSystem* system : _systems) {
    if (system->isPlaying()) system->Step(dt, gravity);
  }
}

uint32_t ParticleSimulation::NextSeed() { return static_cast<uint32_t>(_seeds.Range(0, 0x7FFFFFFF)); }

void ParticleSimulation::Add(ParticleSystem& system) {
  if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.push_back(&system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
  _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

}  // namespace engine
