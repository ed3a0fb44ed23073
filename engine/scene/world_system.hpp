#pragma once
/// Subsystems (input, physics, audio, rendering, UI) are `WorldSystem`s. Each
/// registers a factory statically; every `World` makes one of each, in
/// ascending order key, and calls their phase methods at the fixed points of
/// the frame that world.hpp lists, also in ascending order key. Order keys:
/// HTTP 50, input 100, physics 200, physics 2D 210, audio 300, particles 390, render
/// 400, UI 450.
/// Systems are destroyed in reverse order, after every object is gone.

#include <memory>
#include <typeindex>

namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// After the clock advanced, before starts (input samples here).
  virtual void BeginFrame(World& world) {}
  /// Once per fixed step, after the components' FixedUpdate.
  virtual void FixedStep(World& world, float step) {}
  /// After every system's FixedStep in the same fixed step.
  virtual void AfterFixedStep(World& world) {}
  /// After LateUpdate.
  virtual void Render(World& world) {}
  /// After the end-of-frame routines, before deferred destruction.
  virtual void EndFrame(World& world) {}
};

namespace detail {
using SystemFactory = std::unique_ptr<WorldSystem> (*)(World&);
void RegisterWorldSystem(int order, std::type_index type, SystemFactory factory);

template <class T>
struct WorldSystemRegistrar {
  explicit WorldSystemRegistrar(int order) {
    RegisterWorldSystem(order, typeid(T), [](World& w) -> std::unique_ptr<WorldSystem> {
      if constexpr (std::is_constructible_v<T, World&>) {
        return std::make_unique<T>(w);
      } else {
        return std::make_unique<T>();
      }
    });
  }
};
}  // namespace detail

}  // namespace engine

/// Registers a world system with its order key; use once, in a .cpp.
#define TUMBO_WORLD_SYSTEM(Type, Order) \
  static const ::engine::detail::WorldSystemRegistrar<Type> TUMBO_SYSTEM_CAT(tumbo_system_, __COUNTER__)(Order)
#define TUMBO_SYSTEM_CAT2(a, b) a##b
#define TUMBO_SYSTEM_CAT(a, b) TUMBO_SYSTEM_CAT2(a, b)
