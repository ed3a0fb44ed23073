/*
 * Runs particle effects on recycled copies of a template. FxContainer::Play works out a world
 * start position; PlayFX then takes a copy from GetFX, wraps it in a player and calls Hold, which
 * starts the particles. Updating moves the copy after its followed object and counts the lifetime
 * down. On release, the callback set in PlayFX puts the copy's systems back into _pool under the
 * template's name, where a later GetFX finds them.
 */
#include "toolkit/playback/pooled_fx_manager.hpp"

#include <algorithm>

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(PooledFxManager, "Oskavel.Tools.PooledFxManager");
TUMBO_COMPONENT(FxController, "Oskavel.Tools.FxController");

namespace {

// Tests one bit of the mode: All (3) & Rotation (2) gives 2, so true; Position (1) & Rotation (2)
// gives 0, so false.
bool Has(FollowMode mode, FollowMode bit) { return (static_cast<int>(mode) & static_cast<int>(bit)) != 0; }

}  // namespace

void FxPlayer::Hold() {
  loop = false;
  // Saved first because offsetPosition may be rewritten as an offset two lines down, while the
  // systems still have to be placed at the world start. With a start of x = 5 and a followed
  // object at x = 3 the offset becomes 2, and Updating adds it back to wherever the object is by
  // then.
  const engine::Vector3 start = offsetPosition;
  const engine::Transform* followed = toFollow.Get();
  if (followed != nullptr && Has(mode, FollowMode::Position)) offsetPosition = start - followed->position();
  for (const auto& handle : elements) {
    engine::ParticleSystem* ps = handle.Get();
    if (ps == nullptr) continue;
    ps->transform().SetPosition(start);
    if (followed != nullptr && Has(mode, FollowMode::Rotation)) ps->transform().SetRotation(followed->rotation());
    loop = loop || ps->main.loop;
    lifetime = std::max(lifetime, ps->main.duration);
    ps->Clear(true);
    ps->Play(true);
  }
  // Comes last, so loop and lifetime are already set when the registered task reads them through
  // Lifetime and ReleaseCondition.
  PlayerOf::Hold();
}

void FxPlayer::Updating() {
  if (const engine::Transform* followed = toFollow.Get()) {
    for (const auto& handle : elements) {
      engine::ParticleSystem* ps = handle.Get();
      if (ps == nullptr) continue;
      if (Has(mode, FollowMode::Position)) ps->transform().SetPosition(followed->position() + offsetPosition);
      if (Has(mode, FollowMode::Rotation)) ps->transform().SetRotation(followed->rotation());
    }
  }
  // A looping effect keeps its lifetime, so ReleaseCondition does not end it by time. Otherwise a
  // duration of 2 at 0.5 per frame is used up after four updates.
  if (!loop) lifetime -= engine::Time::deltaTime();
}

void FxPlayer::Releasing() {
  for (const auto& handle : elements) {
    engine::ParticleSystem* ps = handle.Get();
    if (ps == nullptr) continue;
    if (pause) ps->Clear(true);
    ps->Stop(true);
  }
}

void FxPlayer::Pausing() {
  for (const auto& handle : elements) {
    if (engine::ParticleSystem* ps = handle.Get()) ps->Pause(true);
  }
}

void FxPlayer::Resuming() {
  for (const auto& handle : elements) {
    if (engine::ParticleSystem* ps = handle.Get()) ps->Play(true);
  }
}

std::shared_ptr<FxPlayer> PooledFxManager::PlayFX(engine::GameObject* fxTemplate, engine::Vector3 position,
                                                  engine::Transform* toFollow, FollowMode mode) {
  if (fxTemplate == nullptr) return nullptr;
  PooledFxManager* manager = Instance();
  if (manager == nullptr) return nullptr;
  auto player = std::make_shared<FxPlayer>();
  player->fxId = fxTemplate->name;
  player->offsetPosition = position;
  player->elements = manager->GetFX(*fxTemplate);
  player->toFollow = toFollow;
  player->mode = mode;
  // The callback may run after the manager is gone, so it holds a handle and then skips the return
  // to the pool.
  engine::Handle<PooledFxManager> self(manager);
  player->onRelease.Add(manager, [self](Player& released) {
    auto& fx = static_cast<FxPlayer&>(released);
    if (PooledFxManager* m = self.Get()) m->_pool[fx.fxId].push_back(fx.elements);
  });
  // Its copy lives under the manager: the task ends with the manager, not
  // with a controller that played it.
  CoroutineHolder::RequestedBy requester(manager);
  player->Hold();
  return player;
}

std::vector<engine::Handle<engine::ParticleSystem>> PooledFxManager::GetFX(const engine::GameObject& fxTemplate) {
  auto& stack = _pool[fxTemplate.name];
  while (!stack.empty()) {
    std::vector<engine::Handle<engine::ParticleSystem>> systems = std::move(stack.back());
    // Popped before the check, so a copy with a destroyed system leaves the stack for good and the
    // loop tries the next one.
    stack.pop_back();
    // A copy destroyed with its scene objects is dropped, not reused.
    if (std::ranges::any_of(systems, [](const auto& h) { return h.Get() == nullptr; })) continue;
    for (const auto& h : systems) h->gameObject().SetActive(true);
    return systems;
  }
  engine::GameObject* copy = engine::Instantiate(fxTemplate, &transform());
  copy->name = fxTemplate.name;
  copy->SetActive(true);
  std::vector<engine::Handle<engine::ParticleSystem>> systems;
  for (engine::ParticleSystem* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) systems.emplace_back(ps);
  return systems;
}

std::shared_ptr<FxPlayer> FxContainer::Play(engine::Transform& obj) {
  engine::GameObject* t = particles.Get();
  if (t == nullptr) return nullptr;
  // The offset is added unrotated, whatever way the object faces. With None a null target is
  // passed, so Hold leaves the start position as it is.
  return PooledFxManager::PlayFX(t, obj.position() + offset, follow != FollowMode::None ? &obj : nullptr, follow);
}

}  // namespace Oskavel::Tools
