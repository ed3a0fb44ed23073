/*
 * Owns the game objects of one world and drives them: Frame runs clock, starts, fixed steps,
 * updates, routines, systems, destruction and pending scene loads in a fixed order. Components go
 * through Wake, Enable and Start into the per-frame lists, with flags that stop Awake and Start
 * from repeating. BeginBuild and EndBuild hold activation back until a tree is complete. Destroy
 * marks and queues, and FlushDestroyed does the work later, so it can be called from inside a
 * pass. The static helpers at the end act on the current world, which the constructor and Frame
 * set.
 */
#include "engine/scene/world.hpp"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/app/player_prefs.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
namespace detail {
World* gCurrentWorld = nullptr;
}  // namespace detail
namespace {

struct SystemEntry {
  int order = 0;
  std::type_index type = typeid(void);
  detail::SystemFactory factory = nullptr;
};

std::vector<SystemEntry>& SystemRegistry() {
  static std::vector<SystemEntry> entries;
  return entries;
}

std::vector<std::function<void()>>& TeardownHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

std::filesystem::path DefaultContentRoot() {
  if (const char* dir = std::getenv("TUMBO_CONTENT_DIR"); dir && dir[0]) return dir;
  return engine::DemoContentDir();
}

}  // namespace

namespace detail {
void RegisterWorldSystem(int order, std::type_index type, SystemFactory factory) {
  auto& entries = SystemRegistry();
  entries.push_back({order, type, factory});
  // Each World builds and steps its systems in this order. The sort is stable, so equal orders
  // keep their registration order: 10, 5, 10 becomes 5, 10, 10 with the first 10 still ahead of
  // the second. Worlds made earlier do not gain the new system.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
}
}  // namespace detail

World::World(WorldSettings settings) : _settings(std::move(settings)), _routines(_clock) {
  if (_settings.contentRoot.empty()) _settings.contentRoot = DefaultContentRoot();
  _clock.SetFixedDeltaTime(_settings.fixedDeltaTime);
  _random.Seed(_settings.seed);
  _previous = detail::gCurrentWorld;
  detail::gCurrentWorld = this;
  RoutineScheduler::SetCurrent(&_routines);
  _scenes = std::make_unique<SceneDirector>(*this);
  _assets = std::make_unique<AssetStore>(*this);
  _keepSceneHandle = _scenes->keptScene().handle;
  // Systems come last, so a factory finds the scenes and assets ready.
  for (const SystemEntry& entry : SystemRegistry()) _systems.emplace_back(entry.type, entry.factory(*this));
}

World::~World() {
  _tearingDown = true;
  detail::gCurrentWorld = this;
  RoutineScheduler::SetCurrent(&_routines);
  _routines.StopAll();
  // Every object ends as if destroyed: OnDisable, then OnDestroy.
  for (auto& o : _objects) {
    if (!o->IsDestroying() && o->transform().parent() == nullptr) {
      o->MarkDestroying();
      o->_destroyQueued = true;
    }
  }
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject& o = *_objects[i];
    if (o.transform().parent() == nullptr) DestroyNow(o);
  }
  _objects.clear();
  _routines.StopAll();
  while (!_attachments.empty()) _attachments.pop_back();
  while (!_systems.empty()) _systems.pop_back();
  _assets.reset();
  _scenes.reset();
  for (const auto& hook : TeardownHooks()) hook();
  detail::gCurrentWorld = _previous == this ? nullptr : _previous;
  RoutineScheduler::SetCurrent(detail::gCurrentWorld ? &detail::gCurrentWorld->_routines : nullptr);
}

void World::AddTeardownHook(std::function<void()> hook) { TeardownHooks().push_back(std::move(hook)); }

void World::LogError(Component& c, const char* callback, const char* what) {
  Log::Error(std::string(callback) + " of " + c.TypeName() + " on " + c.name() + " failed: " + what);
}

void World::Frame(float deltaTime) {
  // With several worlds, the one being run must be current, or Time and Random would act on
  // another.
  detail::gCurrentWorld = this;
  RoutineScheduler::SetCurrent(&_routines);
  _clock.BeginFrame(deltaTime);                        // 1
  for (auto& [t, s] : _systems) s->BeginFrame(*this);  // 2
  RunStarts();                                         // 3
  _accumulator += _clock.deltaTime();                  // 4
  int steps = 0;
  const float step = _clock.fixedDeltaTime();
  // The small tolerance lets a step run when rounding leaves the accumulator a hair short. With a
  // step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next frame.
  while (_accumulator >= step - 1e-7 && steps < _settings.maxFixedStepsPerFrame) {
    _accumulator -= step;
    ++steps;
    _clock.SetInFixedStep(true);
    RunList(kFixed, "FixedUpdate", &Component::FixedUpdate);
    for (auto& [t, s] : _systems) s->FixedStep(*this, step);
    for (auto& [t, s] : _systems) s->AfterFixedStep(*this);
    _clock.AdvanceFixedTime();
    _clock.SetInFixedStep(false);
  }
  // A frame that hits the cap drops its backlog, so it does not burden the next ones. With a cap
  // of 5, a step of 0.02 and 0.5 accumulated, 0.1 is simulated and 0.4 discarded.
  if (steps == _settings.maxFixedStepsPerFrame && _accumulator >= step) _accumulator = 0;
  RunList(kUpdate, "Update", &Component::Update);        // 5
  _routines.RunFramePhase();                             // 6
  RunList(kLate, "LateUpdate", &Component::LateUpdate);  // 7
  for (auto& [t, s] : _systems) s->Render(*this);        // 8
  _routines.RunEndOfFramePhase();                        // 9
  for (auto& [t, s] : _systems) s->EndFrame(*this);      // 10
  RunDelayedDestroys();                                  // 11
  FlushDestroyed();
  _scenes->ProcessPending();  // 12
}

void World::Quit() {
  for (auto& o : _objects) {
    if (o->isTemplate() || o->IsDestroying()) continue;
    for (auto& c : o->_components) {
      if (c && c->_awoken) Invoke(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
  }
  PlayerPrefs::Save();
}

void World::RunStarts() {
  // Starts may enable further components: walk until none is left.
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    Component* c = _pendingStart[i].Get();
    // A component that is disabled now is dropped; Enable queues it again later because `_started`
    // is still false. The `_started` test skips one queued twice by being switched off and on
    // before its Start.
    if (c == nullptr || c->_started || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    c->_started = true;
    Invoke(*c, "Start", [c] { c->Start(); });
    // Start may have disabled or destroyed the component, which must then stay out of the lists.
    if (c->isActiveAndEnabled() && !c->IsDestroying()) JoinLists(*c);
  }
  _pendingStart.clear();
}

void World::RunList(ListKind kind, const char* name, void (Component::*call)()) {
  std::vector<Component*>& list = _lists[kind];
  // The count is fixed before the pass, so a component that joins during it is first called in the
  // next one. Indexing keeps the loop valid when such a join makes the vector grow. One that
  // leaves becomes a null slot, closed after the loop.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr) continue;
    try {
      (c->*call)();
    } catch (const std::exception& e) {
      LogError(*c, name, e.what());
    } catch (...) {
      LogError(*c, name, "unknown error");
    }
  }
  if (_listDirty[kind]) CompactList(kind);
}

void World::CompactList(ListKind kind) {
  std::vector<Component*>& list = _lists[kind];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == nullptr) continue;
    // The stored index must follow the move, since LeaveLists clears the slot by it. [A, null, B]
    // becomes [A, B] and B's index goes from 2 to 1.
    list[i]->_listIndex[kind] = static_cast<int>(out);
    list[out++] = list[i];
  }
  list.resize(out);
  _listDirty[kind] = false;
}

void World::JoinLists(Component& c) {
  const ComponentType& type = c.type();
  const bool wants[3] = {type.hasFixedUpdate, type.hasUpdate, type.hasLateUpdate};
  for (int k = 0; k < 3; ++k) {
    if (!wants[k] || c._listIndex[k] >= 0) continue;
    c._listIndex[k] = static_cast<int>(_lists[k].size());
    _lists[k].push_back(&c);
  }
}

void World::LeaveLists(Component& c) {
  for (int k = 0; k < 3; ++k) {
    const int index = c._listIndex[k];
    if (index < 0) continue;
    // Nulled, not erased, because RunList may be walking this list and the indices kept by other
    // components must hold until CompactList.
    _lists[k][index] = nullptr;
    _listDirty[k] = true;
    c._listIndex[k] = -1;
  }
}

void World::Wake(Component& c) {
  if (c._awoken) return;
  // Set before the call, so that an activity change inside Awake cannot run it a second time.
  c._awoken = true;
  Invoke(c, "Awake", [&c] { c.Awake(); });
}

void World::Enable(Component& c) {
  if (c._enabledCalled || c.IsDestroying()) return;
  c._enabledCalled = true;
  const ComponentType& type = c.type();
  if (type.hasOnEnable) {
    Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
    if (!c._enabledCalled) return;  // disabled again inside OnEnable
  }
  if (c._started) {
    // Most components are in no per-frame list.
    if (type.hasFixedUpdate || type.hasUpdate || type.hasLateUpdate) JoinLists(c);
  } else {
    // RunStarts calls Start in the next frame, or in the same walk when another Start caused this.
    // The queue holds handles, since the component may be gone by then.
    _pendingStart.emplace_back(&c);
  }
}

void World::Disable(Component& c) {
  if (!c._enabledCalled) return;
  // Cleared before OnDisable, so a nested Disable returns at once and Enable can tell after
  // OnEnable that it was undone.
  c._enabledCalled = false;
  if (c._listIndex[0] >= 0 || c._listIndex[1] >= 0 || c._listIndex[2] >= 0) LeaveLists(c);
  if (c.type().hasOnDisable) Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
}

void World::Activate(GameObject& object) {
  if (object._isTemplate || _buildDepth > 0) return;
  // Call-backs may deactivate the object or a parent; that can only have
  // happened when the count of activity changes moved.
  uint64_t seen = _activityChanges;
  const auto stillActive = [&] {
    if (_activityChanges == seen) return true;
    seen = _activityChanges;
    return object.activeInHierarchy();
  };
  // Components added during these call-backs wake through OnComponentAdded.
  // The transform (always first) has no call-backs and takes no part.
  for (size_t i = 1; i < object._components.size(); ++i) {
    Component* c = object._components[i].get();
    if (c == nullptr || c->IsDestroying()) continue;
    if (!stillActive()) return;
    if (!c->_awoken) {
      Wake(*c);
      // Awake may have switched the object off; OnEnable must then not follow.
      if (!stillActive()) return;
    }
    if (c->_enabled && !c->_enabledCalled) Enable(*c);
  }
  Transform& t = object.transform();
  for (size_t i = 0; i < t._children.size(); ++i) {
    if (!stillActive()) return;
    GameObject& child = t._children[i]->gameObject();
    if (child._activeSelf) Activate(child);
  }
}

void World::Deactivate(GameObject& object) {
  for (size_t i = 1; i < object._components.size(); ++i) {
    Component* c = object._components[i].get();
    if (c == nullptr) continue;
    if (c->_enabledCalled) Disable(*c);
    if (c->_hasRoutines) _routines.StopOwnedBy(c);
  }
  Transform& t = object.transform();
  for (size_t i = 0; i < t._children.size(); ++i) {
    GameObject& child = t._children[i]->gameObject();
    // A child that is off by itself was inactive already, with its whole subtree.
    if (child._activeSelf) Deactivate(child);
  }
}

void World::OnComponentAdded(Component& component) {
  GameObject& object = component.gameObject();
  if (_buildDepth > 0 || object._isTemplate || !object.activeInHierarchy()) return;
  Wake(component);
  // Awake may have deactivated the object, so activity is tested again.
  if (component._enabled && object.activeInHierarchy()) Enable(component);
}

void World::OnEnabledChanged(Component& c) {
  GameObject& object = c.gameObject();
  if (_buildDepth > 0 || object._isTemplate || !object.activeInHierarchy() || !c._awoken) return;
  if (c._enabled) {
    Enable(c);
  } else {
    Disable(c);
  }
}

void World::OnActiveChanged(GameObject& object, bool wasActive) {
  const bool now = object.activeInHierarchy();
  if (now != wasActive) ApplyActive(object, now);
}

void World::ApplyActive(GameObject& object, bool now) {
  // Counted even when nothing is called below, as Activate compares this count to notice changes
  // made by call-backs.
  ++_activityChanges;
  if (_buildDepth > 0 || object._isTemplate) return;
  if (now) {
    Activate(object);
  } else {
    Deactivate(object);
  }
}

void World::EndBuild(const std::vector<GameObject*>& roots) {
  assert(_buildDepth > 0 && "EndBuild without BeginBuild");
  // Builds nest, and only the outermost end activates, using the roots it is given.
  if (--_buildDepth > 0) return;
  for (GameObject* root : roots) {
    if (root != nullptr && root->activeInHierarchy()) Activate(*root);
  }
}

GameObject* World::NewObject(std::string name, int sceneHandle) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = object.get();
  raw->_sceneHandle = sceneHandle;
  _objects.push_back(std::move(object));
  auto transform = std::unique_ptr<Transform>(new Transform());
  raw->_transform = transform.get();
  // Attached first, the transform takes slot 0, which Activate and Deactivate skip by starting at
  // 1.
  raw->Attach(std::move(transform), ComponentType::Of<Transform>());
  return raw;
}

GameObject* World::CreateGameObject(std::string name) {
  return NewObject(std::move(name), _scenes->EnsureActiveScene().handle);
}

// Copies the shape of a tree: objects, local poses and components whose fields Instantiate fills
// in later from `pairs`. `ctx.remap` links each source object, transform and copied component to
// its copy. It must run inside a build, or components could wake before they hold their values.
GameObject* World::CloneTree(const GameObject& source, CopyContext& ctx,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* copy = NewObject(source.name, _scenes->EnsureActiveScene().handle);
  copy->tag = source.tag;
  copy->layer = source.layer;
  copy->_activeSelf = source._activeSelf;
  ctx.remap[&source] = copy;
  ctx.remap[&source.transform()] = &copy->transform();
  const Transform& st = source.transform();
  copy->transform().SetLocalPose(st.localPosition(), st.localRotation());
  copy->transform().SetLocalScale(st.localScale());
  for (const auto& c : source._components) {
    if (c == nullptr || c.get() == &source.transform() || c->IsDestroying()) continue;
    const ComponentType& type = c->type();
    Component* made = copy->AddComponent(type);
    if (made == nullptr) {
      Log::Error("Instantiate: " + type.name + " on " + source.name + " cannot be copied");
      continue;
    }
    made->_enabled = c->_enabled;
    ctx.remap[c.get()] = made;
    pairs.emplace_back(c.get(), made);
  }
  for (const Transform* child : st._children) {
    GameObject* childCopy = CloneTree(child->gameObject(), ctx, pairs);
    childCopy->transform().SetParent(&copy->transform(), false);
  }
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  if (original.IsDestroying() && !original._isTemplate) {
    Log::Error("Instantiate: the original is destroyed");
  }
  BeginBuild();
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* copy = CloneTree(original, ctx, pairs);
  // Fields wait until the whole tree exists, so `ctx.remap` already covers references from one
  // part of it to another.
  for (const auto& [from, to] : pairs) {
    const ComponentType& type = from->type();
    void* dst = type.self(to);
    const void* src = type.self(const_cast<Component*>(from));
    for (const FieldInfo& field : type.fields) field.copy(dst, src, ctx);
  }
  // A second pass, so OnValidate finds the fields of the other copied components filled in too;
  // Awake comes later, from EndBuild.
  for (const auto& pair : pairs) {
    Component* made = pair.second;
    Invoke(*made, "OnValidate", [made] { made->OnValidate(); });
  }
  if (parent != nullptr) copy->transform().SetParent(parent, false);
  EndBuild({copy});
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
  // The outer build keeps the inner Instantiate from activating the copy: its EndBuild takes the
  // depth from 2 to 1, the pose is set, and the EndBuild here brings it to 0 and wakes the copy.
  // Awake and OnEnable thus see the requested pose.
  BeginBuild();
  GameObject* copy = Instantiate(original, parent);
  copy->transform().SetPositionAndRotation(position, rotation);
  EndBuild({copy});
  return copy;
}

void World::Destroy(Object* object) {
  if (object == nullptr || object->IsDestroying()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->MarkDestroying();
    _destroyObjects.emplace_back(go);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Log::Error("Destroy: a Transform cannot be destroyed alone (" + c->name() + ")");
      return;
    }
    // Marked at once, so a second Destroy is ignored, while the component stays allocated until
    // FlushDestroyed.
    c->MarkDestroying();
    _destroyComponents.emplace_back(c);
  }
}

void World::Destroy(Object* object, float seconds) {
  if (object == nullptr) return;
  if (seconds <= 0) {
    Destroy(object);
    return;
  }
  // Held by handle, since the object may end before its time; Destroy ignores the null it then
  // reads. With 2 seconds asked for at time 10, it is due in the first frame whose time is 12 or
  // more.
  _delayedDestroys.emplace_back(_clock.time() + seconds, Handle<Object>(object));
}

void World::RunDelayedDestroys() {
  const float now = _clock.time();
  for (size_t i = 0; i < _delayedDestroys.size();) {
    if (_delayedDestroys[i].first <= now) {
      Destroy(_delayedDestroys[i].second.Get());
      _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void World::DestroyComponentNow(Component& c) {
  Disable(c);
  if (c._hasRoutines) _routines.StopOwnedBy(&c);
  if (c._awoken) Invoke(c, "OnDestroy", [&c] { c.OnDestroy(); });
  auto& list = c.gameObject()._components;
  for (auto& slot : list) {
    if (slot.get() == &c) slot.reset();
  }
  std::erase(list, nullptr);
}

void World::DestroyNow(GameObject& object) {
  // Children first, so a parent's OnDestroy still finds its children live.
  Transform& t = object.transform();
  while (!t._children.empty()) {
    // The child's own DestroyNow ends in SetParent(nullptr), which takes it out of `_children`;
    // without that the loop would not end.
    GameObject& child = t._children.back()->gameObject();
    child.MarkDestroying();
    DestroyNow(child);
  }
  // Two passes: the components are all disabled before the first OnDestroy runs. None is freed
  // here, so an OnDestroy can still reach the components next to it.
  for (auto& c : object._components) {
    if (c == nullptr) continue;
    c->MarkDestroying();
    Disable(*c);
    if (c->_hasRoutines) _routines.StopOwnedBy(c.get());
  }
  for (auto& c : object._components) {
    if (c != nullptr && c->_awoken) Invoke(*c, "OnDestroy", [&c] { c->OnDestroy(); });
  }
  t.SetParent(nullptr, true);
  // Tells the sweep to free the object, and FlushDestroyed to skip a queued child that already
  // ended with its parent.
  object._destroyQueued = true;
}

void World::FlushDestroyed() {
  if (_destroyObjects.empty() && _destroyComponents.empty()) return;
  // Destruction may destroy more: loop until nothing is queued.
  while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
    std::vector<Handle<Component>> components;
    // Swapped out first, since call-backs may queue more while this batch is walked; the outer
    // loop picks those up.
    components.swap(_destroyComponents);
    for (const auto& h : components) {
      if (Component* c = h.Get()) DestroyComponentNow(*c);
    }
    std::vector<Handle<GameObject>> objects;
    objects.swap(_destroyObjects);
    for (const auto& h : objects) {
      if (GameObject* o = h.Get(); o != nullptr && !o->_destroyQueued) DestroyNow(*o);
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (_listDirty[k]) CompactList(static_cast<ListKind>(k));
  }
  // Objects are freed only now, after the last call-back, so pointers used in the loop stay valid.
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyQueued; });
}

void World::RemoveSceneObjects(int sceneHandle) {
  for (auto& o : _objects) {
    if (o->transform().parent() == nullptr && o->_sceneHandle == sceneHandle && !o->_isTemplate) {
      // Destroy only queues, so `_objects` does not change while it is walked.
      Destroy(o.get());
    }
  }
  FlushDestroyed();
}

void World::Discard(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) {
    if (root == nullptr) continue;
    root->MarkDestroying();
    DestroyNow(*root);
  }
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyQueued; });
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  // The root alone is enough: RemoveSceneObjects tests only roots, and the objects below stay or
  // go with them.
  root._sceneHandle = _keepSceneHandle;
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  for (const auto& o : _objects) {
    if (o->isTemplate() || o->IsDestroying()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    out.push_back(o.get());
  }
  return out;
}

namespace {
World& Need() {
  World* w = World::Current();
  assert(w != nullptr && "no current world");
  return *w;
}
}  // namespace

float Time::unscaledDeltaTime() { return Need().clock().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Need().clock().fixedDeltaTime(); }
float Time::time() { return Need().clock().time(); }
float Time::unscaledTime() { return Need().clock().unscaledTime(); }
float Time::timeScale() { return Need().clock().timeScale(); }
void Time::SetTimeScale(float scale) { Need().clock().SetTimeScale(scale); }
int Time::frameCount() { return Need().clock().frameCount(); }

float Random::Range(float a, float b) { return Need().random().Range(a, b); }
int Random::Range(int low, int high) { return Need().random().Range(low, high); }
float Random::value() { return Need().random().Value(); }
void Random::InitState(uint64_t seed) { Need().random().Seed(seed); }

void Destroy(Object* object) {
  // Does nothing without a world, unlike the helpers built on Need, which require one.
  if (World* w = World::Current()) w->Destroy(object);
}
void Destroy(Object* object, float seconds) {
  if (World* w = World::Current()) w->Destroy(object, seconds);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Need().Instantiate(original, parent);
}
void DontDestroyOnLoad(GameObject& object) { Need().DontDestroyOnLoad(object); }

}  // namespace engine
