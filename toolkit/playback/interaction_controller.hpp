#pragma once
/// Interactions: containers that compose further feedback. Playing one
/// plays its animator triggers, calls its `events`, and starts a player that
/// fires its selectors and lives as long as the longest of what they
/// started (their players' lifetimes, unless they drive interaction
/// controllers, and their pending delays). If one of those plays until
/// stopped, the player loops until it is aborted; an abort (not a natural
/// end) aborts its selectors too. Pausing and resuming the player pauses and
/// resumes its selectors.

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/playback/animation_trigger.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/player.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::Tools {

/// `elements` are the playing container's own selectors (aliases sharing
/// their pending delays).
class InteractionPlayer : public PlayerOf<std::vector<Selector>> {
 public:
  bool loop = false;

  void Hold() override;
  /// −1 while looping, else the seconds left.
  [[nodiscard]] float Lifetime() const override { return loop ? -1 : lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return !loop && lifetime <= 0; }
  void Releasing() override;
  void Updating() override;
  void Pausing() override;
  void Resuming() override;

 protected:
  /// −1 wins; otherwise the larger value, unless the current one is −1.
  void SetLifetime(float value) override;
};

class InteractionContainer : public Container<InteractionPlayer> {
 public:
  std::vector<AnimationTrigger> triggers;
  std::vector<Selector> selectors;
  /// Callbacks set in code (scene files cannot name one); may be empty.
  std::vector<std::function<void()>> events;

  std::shared_ptr<InteractionPlayer> Play(engine::Transform& obj) override;

  static void Describe(engine::Fields<InteractionContainer>& f) {
    f.Inherit<Container<InteractionPlayer>>();
    f.Add("triggers", &InteractionContainer::triggers).Add("selectors", &InteractionContainer::selectors);
  }
};

/// Registers with the default `InteractablePrefab` when it wakes and leaves
/// it when destroyed (templates never wake, so they never register).
class InteractionController : public ControllerOf<InteractionContainer, InteractionPlayer> {
 public:
  void Awake() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<InteractionController>& f) {
    f.Inherit<ControllerOf<InteractionContainer, InteractionPlayer>>();
  }
};

}  // namespace Oskavel::Tools
