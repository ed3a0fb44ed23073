#pragma once
/// Pooled particle effects: `FxController` plays `FxContainer`s; each play
/// asks `PooledFxManager` for a copy of the effect's template, reusing an
/// idle copy when there is one, places it at the controller's position plus
/// `offset`, and may make it follow the controller's object.
///
/// Pools are keyed by template name. A copy is idle (in its stack) or used by
/// one `FxPlayer`. A player lives as long as the longest duration of its
/// particle systems, or until aborted when any of them loops. Its end stops
/// emission (a paused effect is cleared first); the copy then goes back to
/// its stack and stays active in place, so emitted particles finish on
/// their own and the next user clears them. An effect's task ends with the
/// manager, not with the controller that played it, which aborts a looping
/// one when it is destroyed (controller.hpp). A followed
/// object that is destroyed stops being followed; the effect stays and
/// counts down.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "toolkit/core/mono_singleton.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/player.hpp"

namespace Oskavel::Tools {

/// What a playing effect copies from its followed object: bit 0 the
/// position, bit 1 the rotation.
enum class FollowMode : int { None = 0, Position = 1, Rotation = 2, All = 3 };

class FxPlayer : public PlayerOf<std::vector<engine::Handle<engine::ParticleSystem>>> {
 public:
  /// The template's name: the copy's pool key.
  std::string fxId;
  engine::Handle<engine::Transform> toFollow;
  FollowMode mode = FollowMode::None;
  /// At least one of the particle systems loops.
  bool loop = false;
  /// The start position; with a followed position, the offset from it.
  engine::Vector3 offsetPosition{0, 0, 0};

  /// Places, clears and starts every particle system; registers the task.
  void Hold() override;
  [[nodiscard]] float Lifetime() const override { return loop ? -1 : lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  void Releasing() override;
  void Updating() override;
  void Pausing() override;
  void Resuming() override;

 protected:
  void SetLifetime(float /*value*/) override {}
};

class PooledFxManager : public MonoSingleton<PooledFxManager> {
 public:
  /// Idle copies by template name, each as its particle systems.
  std::map<std::string, std::vector<std::vector<engine::Handle<engine::ParticleSystem>>>> _pool;

  /// A started player of a copy of `fxTemplate` at `position`, following
  /// `toFollow` by `mode`; none without a template or a manager.
  static std::shared_ptr<FxPlayer> PlayFX(engine::GameObject* fxTemplate, engine::Vector3 position,
                                          engine::Transform* toFollow, FollowMode mode);

 private:
  std::vector<engine::Handle<engine::ParticleSystem>> GetFX(const engine::GameObject& fxTemplate);
};

class FxContainer : public Container<FxPlayer> {
 public:
  engine::Handle<engine::GameObject> particles;
  FollowMode follow = FollowMode::None;
  /// World units from the controller's position.
  engine::Vector3 offset{0, 0, 0};

  std::shared_ptr<FxPlayer> Play(engine::Transform& obj) override;

  static void Describe(engine::Fields<FxContainer>& f) {
    f.Inherit<Container<FxPlayer>>();
    f.Add("particles", &FxContainer::particles).Add("follow", &FxContainer::follow);
    f.Add("offset", &FxContainer::offset);
  }
};

class FxController : public ControllerOf<FxContainer, FxPlayer> {
 public:
  static void Describe(engine::Fields<FxController>& f) { f.Inherit<ControllerOf<FxContainer, FxPlayer>>(); }
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::FollowMode> {
  using M = Oskavel::Tools::FollowMode;
  static constexpr std::pair<M, const char*> values[] = {
      {M::None, "None"}, {M::Position, "Position"}, {M::Rotation, "Rotation"}, {M::All, "All"}};
};
