#pragma once
/// Data assets of a game type, loaded once with one default.
///
/// `ScriptableOverride<T>::GetDatas()` loads every asset of type T under the
/// resources (in their stable path order, see engine/content/resources.hpp),
/// calls `Init()` on each exactly once, and returns the same list from then
/// on, also when files are added later. `GetDefaultData()` returns the one
/// default: the first asset flagged `IsDefault` (later flags are cleared in
/// memory), else the first asset, which then gets the flag; null when there
/// is no asset of the type. The lists and defaults belong to the current
/// world (the process's one world when the game runs) and end with it.

#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/scriptable_object.hpp"
#include "engine/core/guid.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

class ScriptableOverrideBase : public engine::ScriptableObject {
 public:
  /// Called once on every asset when the registry loads it.
  virtual void Init() = 0;
};

template <class T>
class ScriptableOverride : public ScriptableOverrideBase {
 public:
  /// Set in the asset: this asset is the default of its type.
  bool IsDefault = false;
  /// Set in the asset; not read at run time.
  std::string id;

  /// Empty until `InitGUID` (or the asset file) sets it.
  [[nodiscard]] const std::string& GUID() const { return _guid; }
  /// Gives the asset a fresh GUID if it has none.
  void InitGUID() {
    if (_guid.empty()) _guid = engine::NewGuid();
  }

  /// Every asset of type T, loaded and initialised on the first call.
  [[nodiscard]] static const std::vector<T*>& GetDatas();
  /// The default asset of type T, or null when there is none.
  [[nodiscard]] static T* GetDefaultData();

  static void Describe(engine::Fields<ScriptableOverride>& f) {
    f.Add("IsDefault", &ScriptableOverride::IsDefault).Add("id", &ScriptableOverride::id);
    f.Add("GUID", &ScriptableOverride::_guid);
  }

 private:
  struct Registry {
    explicit Registry(engine::World&) {}
    bool loaded = false;
    std::vector<T*> datas;
    engine::Handle<T> defaultData;
  };
  [[nodiscard]] static Registry* TheRegistry() {
    engine::World* world = engine::World::Current();
    return world ? &world->Attachment<Registry>() : nullptr;
  }

  std::string _guid;
};

template <class T>
const std::vector<T*>& ScriptableOverride<T>::GetDatas() {
  Registry* r = TheRegistry();
  if (r == nullptr) {
    static const std::vector<T*> kNone;
    return kNone;
  }
  if (!r->loaded) {
    r->loaded = true;
    std::vector<T*> found = engine::Resources::LoadAll<T>();
    r->datas.assign(found.size(), nullptr);
    for (size_t i = 0; i < found.size(); ++i) {
      found[i]->Init();
      r->datas[i] = found[i];
    }
  }
  return r->datas;
}

template <class T>
T* ScriptableOverride<T>::GetDefaultData() {
  Registry* r = TheRegistry();
  if (r == nullptr) return nullptr;
  if (T* cached = r->defaultData.Get(); cached != nullptr && !cached->IsDefault) r->defaultData.Reset();
  if (r->defaultData.Get() == nullptr) {
    const std::vector<T*>& all = GetDatas();
    T* chosen = nullptr;
    for (T* asset : all) {
      if (!asset->IsDefault) continue;
      if (chosen == nullptr) {
        chosen = asset;
      } else {
        asset->IsDefault = false;
      }
    }
    if (chosen == nullptr && !all.empty()) {
      chosen = all.front();
      chosen->IsDefault = true;
    }
    r->defaultData = chosen;
  }
  return r->defaultData.Get();
}

}  // namespace Oskavel::Tools
