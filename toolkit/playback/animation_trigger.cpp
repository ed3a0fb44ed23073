/*
 * Sets an animator parameter, or switches its object on or off, now or after a wait. Each instance
 * `Play` runs `Init` first to resolve the animator and parameter type, then ends in the static
 * `Play`, which does the actual work. The delayed variants go through `PlayAfter`, and
 * `AnimationTrigger` picks among the three by `typeClass`.
 */
#include "toolkit/playback/animation_trigger.hpp"

#include <cctype>
#include <cmath>

#include "engine/scene/world.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/game_actions.hpp"

namespace Oskavel::Tools {
namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  // The cast matters because `std::tolower` is undefined for negative values other than EOF, which
  // a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void DataEnum_Animation::Init() {
  if (init) return;
  // Set before the lookup, so a missing object or parameter is not searched for again on later
  // plays.
  init = true;
  if (engine::GameObject* gm = item.Get()) animator = gm->GetComponent<engine::Animator>();
  if (engine::Animator* an = animator.Get()) {
    for (const engine::AnimatorControllerParameter& p : an->parameters()) {
      if (p.name == trigger) {
        type = p.type;
        break;
      }
    }
  }
}

void DataEnum_Animation::Play() {
  Init();
  Play(item.Get(), animator.Get(), trigger, forceEnabled, type, 0);
}

void DataEnum_Animation::Play(engine::GameObject* gm, engine::Animator* an, const std::string& trigger,
                              bool forceEnabled, Type type, float value) {
  if (gm == nullptr) return;
  const std::string lower = Lower(trigger);
  if (lower == "disable") {
    gm->SetActive(false);
    return;
  }
  if (lower == "enable") {
    gm->SetActive(true);
    if (an != nullptr) an->SetEnabled(true);
    return;
  }
  if (forceEnabled) gm->SetActive(true);
  // Checked after switching on, since an inactive parent can still keep the object inactive in the
  // hierarchy.
  if (an == nullptr || !gm->activeInHierarchy()) return;
  an->SetEnabled(true);
  switch (type) {
    case Type::Float:
      an->SetFloat(trigger, value);
      break;
    case Type::Int:
      an->SetInteger(trigger, static_cast<int>(std::nearbyint(value)));
      break;
    case Type::Bool:
      an->SetBool(trigger, value != 0);
      break;
    case Type::Trigger:
      an->SetTrigger(trigger);
      break;
  }
}

void DataEnum_Animation::PlayAfter(float seconds) {
  Init();
  // Here `seconds` is the value, not a wait: a bool with a delay of 0.5 becomes true at once.
  if (type != Type::Trigger) {
    Play(item.Get(), animator.Get(), trigger, forceEnabled, type, seconds);
    return;
  }
  CoroutineHolder::HoldCoroutine(
      GameActions::Timer(seconds, [gm = item, an = animator, name = trigger, force = forceEnabled,
                                   kind = type] { Play(gm.Get(), an.Get(), name, force, kind, 0); }));
}

void DataEnum_Animation_Delayed::Play() { PlayAfter(delay); }

void DataEnum_Animation_RandomDelayed::Play() { PlayAfter(engine::Random::Range(delay, maxDelay)); }

void AnimationTrigger::Play() {
  switch (typeClass) {
    case TypeTrigger::MinMax:
      DataEnum_Animation_RandomDelayed::Play();
      break;
    case TypeTrigger::Delayed:
      DataEnum_Animation_Delayed::Play();
      break;
    default:
      DataEnum_Animation::Play();
      break;
  }
}

}  // namespace Oskavel::Tools
