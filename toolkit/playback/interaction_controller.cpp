/*
 * Plays an interaction: the container fires its animation triggers, runs its callbacks, then
 * starts a player over aliases of its selectors. Hold fires those selectors and gathers the
 * longest duration, which the per-frame step counts down. Controllers enter the default registry
 * in Awake and leave it in OnDestroy; with no registry, both skip that.
 */
#include "toolkit/playback/interaction_controller.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/game_actions.hpp"
#include "toolkit/playback/interactable_prefab.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(InteractionController, "Oskavel.Tools.InteractionController");

void InteractionPlayer::Hold() {
  loop = false;
  lifetime = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    Selector& selector = elements[i];
    selector.Fire();
    const Controller* c = selector.Controller();
    // For a selector that drives an interaction controller, only its delay counts below.
    if (dynamic_cast<const InteractionController*>(c) == nullptr) SetLifetime(selector.GetLifetime());
    SetLifetime(selector.GetDelay());
  }
  if (lifetime == -1) {
    lifetime = 0;
    loop = true;
  }
  PlayerOf::Hold();
}

// Hold feeds this one value at a time. With 2, 5 and 3 the lifetime ends at 5; with 2, −1 and 5 it
// sticks at −1, which Hold then turns into `loop`.
void InteractionPlayer::SetLifetime(float value) {
  if (value == -1) {
    lifetime = -1;
  } else if (value > lifetime && lifetime != -1) {
    lifetime = value;
  }
}

void InteractionPlayer::Updating() {
  // A paused player gets here only when aborted, because Continues returns earlier otherwise.
  if (!pause && !loop) lifetime -= engine::Time::deltaTime();
}

void InteractionPlayer::Releasing() {
  if (!abort) return;
  for (Selector& s : elements) s.Abort();
}

void InteractionPlayer::Pausing() {
  for (Selector& s : elements) s.Pause();
}

void InteractionPlayer::Resuming() {
  for (Selector& s : elements) s.Resume();
}

std::shared_ptr<InteractionPlayer> InteractionContainer::Play(engine::Transform& /*obj*/) {
  GameActions::PlayAnimations(triggers);
  for (const auto& callback : events) {
    if (callback) callback();
  }
  auto player = std::make_shared<InteractionPlayer>();
  player->elements.reserve(selectors.size());
  for (Selector& s : selectors) player->elements.push_back(s.Alias());
  player->Hold();
  return player;
}

void InteractionController::Awake() {
  if (InteractablePrefab* registry = InteractablePrefab::GetDefaultData()) registry->Register(this);
}

void InteractionController::OnDestroy() {
  ControllerOf::OnDestroy();
  if (InteractablePrefab* registry = InteractablePrefab::GetDefaultData()) registry->Unregister(this);
}

}  // namespace Oskavel::Tools
