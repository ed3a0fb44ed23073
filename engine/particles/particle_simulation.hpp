#pragma once
/// `ParticleSimulation`: the world system (order key 390) that advances
/// particle systems. In the world's render phase, before the render system
/// draws, it steps every active and enabled `ParticleSystem` that is
/// playing by the frame's scaled delta time, in the order they were
/// enabled, with the physics gravity of that moment. It also hands out the
/// automatic seeds of the systems (see particle_system.hpp).

#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class ParticleSystem;

class ParticleSimulation final : public WorldSystem {
 public:
  explicit ParticleSimulation(World& world);

  void Render(World& world) override;

  /// The next automatic seed; the sequence follows from the world's seed.
  [[nodiscard]] uint32_t NextSeed();

  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  [[nodiscard]] const std::vector<ParticleSystem*>& systems() const { return _systems; }

 private:
  std::vector<ParticleSystem*> _systems;
  Rng _seeds;
};

}  // namespace engine
