#pragma once
/// The back-key stack. Open panels (`IBackButtonRegister`) push themselves
/// on the scene's `Exit` each time they are enabled; each frame after all
/// updates one back press has one consumer: the newest register is popped
/// and closed (`ToResolve`); with none, the back-key handlers (the promotion
/// frame, then a level's `HomeButton`) are asked in ascending `priority`
/// until one acts; when none acts, `Execute` logs "Exit application" and
/// quits. Disabling a register does not remove it: one closed by other means
/// stays until the back key or `ClickAutoResolve` reaches it, and is closed
/// again then.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/core/mono_singleton.hpp"

namespace Oskavel::Tools {

class IBackButtonRegister : public engine::MonoBehaviour {
 public:
  /// Closes the panel.
  virtual void ToResolve() = 0;
  void OnEnable() override;
};

/// Something other than a panel that answers the back key.
class IBackKeyHandler {
 public:
  virtual ~IBackKeyHandler() = default;
  /// Lower answers first.
  [[nodiscard]] virtual int BackKeyPriority() const = 0;
  /// True when it acted on this press.
  virtual bool OnBackKey() = 0;
};

class Exit : public MonoSingleton<Exit> {
 public:
  std::vector<engine::Handle<IBackButtonRegister>> toInterract;

  void Add(IBackButtonRegister* toRegister);
  void UnRegister(IBackButtonRegister* toUnRegister);
  void ClickAutoResolve(IBackButtonRegister* toUnRegister);
  virtual void Execute();

  void AddHandler(engine::Component& handler);
  void RemoveHandler(engine::Component& handler);

  /// Handles one back press now (what `LateUpdate` does when the key went
  /// down this frame).
  void BackPressed();

  void LateUpdate() override;

  static void Describe(engine::Fields<Exit>& f);

 private:
  /// The newest register, or null; stale (destroyed) entries stay counted.
  [[nodiscard]] bool IsNewest(const IBackButtonRegister* r) const;
  std::vector<engine::Handle<engine::Component>> _handlers;
};

class BackButtonRegister : public IBackButtonRegister {
 public:
  std::vector<engine::Handle<engine::GameObject>> toRegister;

  void ToResolve() override;
  void ManualResolve();

  static void Describe(engine::Fields<BackButtonRegister>& f);
};

}  // namespace Oskavel::Tools
