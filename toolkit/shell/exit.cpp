/*
 * Gives one back press to one consumer. LateUpdate polls the key and calls BackPressed, which
 * tries the stack of registers, then the sorted handlers, then Execute. Registers reach the stack
 * through Exit::Instance() when enabled, and the back of the vector is the newest. Both lists hold
 * handles, so each entry is resolved at the moment of use.
 */
#include "toolkit/shell/exit.hpp"

#include <algorithm>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/shell/back_key.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(Exit, "Oskavel.Tools.Exit");
TUMBO_COMPONENT(BackButtonRegister, "Oskavel.Tools.BackButtonRegister");

void IBackButtonRegister::OnEnable() {
  if (Exit* exit = Exit::Instance()) exit->Add(this);
}

void Exit::Describe(engine::Fields<Exit>& f) {
  f.Operation<&Exit::ClickAutoResolve>("ClickAutoResolve");
  f.Operation<&Exit::Execute>("Execute");
}

void Exit::Add(IBackButtonRegister* toRegister) {
  // Duplicates are accepted: a register enabled twice without being popped holds two entries and
  // takes two presses to clear.
  if (toRegister != nullptr) toInterract.emplace_back(toRegister);
}

bool Exit::IsNewest(const IBackButtonRegister* r) const {
  // A destroyed newest entry matches no register, so UnRegister and ClickAutoResolve do nothing
  // until a back press pops it.
  return !toInterract.empty() && r != nullptr && toInterract.back().Get() == r;
}

void Exit::UnRegister(IBackButtonRegister* toUnRegister) {
  if (IsNewest(toUnRegister)) toInterract.pop_back();
}

void Exit::ClickAutoResolve(IBackButtonRegister* toUnRegister) {
  if (!IsNewest(toUnRegister)) return;
  // Popped before ToResolve runs, so code called from there already sees the stack without this
  // entry.
  toInterract.pop_back();
  toUnRegister->ToResolve();
}

void Exit::Execute() {
  engine::Log::Info("Exit application");
  engine::Application::Quit();
}

void Exit::AddHandler(engine::Component& handler) {
  const engine::Handle<engine::Component> h(&handler);
  if (std::find(_handlers.begin(), _handlers.end(), h) == _handlers.end()) _handlers.push_back(h);
}

void Exit::RemoveHandler(engine::Component& handler) {
  std::erase(_handlers, engine::Handle<engine::Component>(&handler));
}

void Exit::BackPressed() {
  if (!toInterract.empty()) {
    // Copied because pop_back destroys the element. A stale handle still uses up the press.
    const engine::Handle<IBackButtonRegister> newest = toInterract.back();
    toInterract.pop_back();
    if (IBackButtonRegister* r = newest.Get()) r->ToResolve();
    return;
  }
  // Collected into a local list, so a handler may add or remove handlers from OnBackKey without
  // disturbing the loop.
  std::vector<IBackKeyHandler*> handlers;
  for (const auto& h : _handlers) {
    if (auto* handler = dynamic_cast<IBackKeyHandler*>(h.Get())) handlers.push_back(handler);
  }
  // Stable, so equal priorities keep the order they were added in: A=5, B=1, C=5 are asked as B,
  // A, C.
  std::stable_sort(handlers.begin(), handlers.end(), [](const IBackKeyHandler* a, const IBackKeyHandler* b) {
    return a->BackKeyPriority() < b->BackKeyPriority();
  });
  for (IBackKeyHandler* handler : handlers) {
    if (handler->OnBackKey()) return;
  }
  Execute();
}

void Exit::LateUpdate() {
  if (BackKeyPressed()) BackPressed();
}

void BackButtonRegister::Describe(engine::Fields<BackButtonRegister>& f) {
  f.Add("toRegister", &BackButtonRegister::toRegister);
  f.Operation<&BackButtonRegister::ToResolve>("ToResolve");
  f.Operation<&BackButtonRegister::ManualResolve>("ManualResolve");
}

void BackButtonRegister::ToResolve() {
  for (const auto& o : toRegister) {
    if (engine::GameObject* g = o.Get()) g->SetActive(false);
  }
}

void BackButtonRegister::ManualResolve() {
  ToResolve();
  if (Exit* exit = Exit::Instance()) exit->UnRegister(this);
}

}  // namespace Oskavel::Tools
