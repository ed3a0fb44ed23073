/*
 * Keeps rigidbody and collider components in step with the 3D simulation and turns its contact
 * events into component call-backs. Adding a component creates its counterpart in `_scene` and
 * files a handle under the new id, so hits, poses and events can be led back to it. A fixed step
 * pushes changed transforms in, steps the scene, writes moved poses back and gathers the events as
 * pending entries. `AfterFixedStep` must then deliver them before the next step, because gathering
 * clears the pending list. Removal takes components off the lists at once but may leave map
 * entries behind, which a later gather sweeps once their handles are dead.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_WORLD_SYSTEM(engine::PhysicsWorld, 200);

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {}

// Components may outlive this object, so the listed ones lose their back pointer and id here and
// cannot reach a destroyed scene.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : _colliderList) c->_world = nullptr, c->_collider = {};
  for (Rigidbody* b : _bodyList) b->_world = nullptr, b->_body = {};
}

// Null for an id that was never filed and for one whose component has since been deleted, so
// callers must test the result.
Collider* PhysicsWorld::ColliderOf(ColliderId id) const {
  auto it = _colliders.find(id.value);
  return it == _colliders.end() ? nullptr : it->second.Get();
}

Rigidbody* PhysicsWorld::RigidbodyOf(BodyId id) const {
  auto it = _bodies.find(id.value);
  return it == _bodies.end() ? nullptr : it->second.Get();
}

RaycastHit PhysicsWorld::ToHit(const PhysicsHit& hit) const {
  RaycastHit out;
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  out.collider = ColliderOf(hit.collider);
  out.rigidbody = RigidbodyOf(hit.body);
  // The transform is the collider's own, not the body's, and stays unset when the collider can no
  // longer be found.
  if (Collider* c = out.collider.Get()) out.transform = &c->transform();
  return out;
}

BodyId PhysicsWorld::AddBody(Rigidbody& body) {
  body._world = this;
  body._applied = body.Definition();
  body._body = _scene.CreateBody(body._applied);
  // Remembers the transform version the body was created from, so that only later changes count as
  // moves.
  body._transformVersion = body.transform().version();
  _bodies[body._body.value] = &body;
  _bodyList.push_back(&body);
  // Colliders already in the simulation now move with this body.
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
    if (c->_world != nullptr) c->Apply();
  }
  return body._body;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  if (!body._body) return;
  _scene.DestroyBody(body._body);
  _removed = true;
  _bodies.erase(body._body.value);
  std::erase(_bodyList, &body);
  // Id and world are cleared before the colliders re-apply, so none of them can attach itself to
  // the destroyed body again.
  body._body = {};
  body._world = nullptr;
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->_world != nullptr) c->Apply();
  }
}

ColliderId PhysicsWorld::AddCollider(Collider& collider) {
  collider._world = this;
  // A body not yet in the simulation is added first, so that its id exists when the collider's
  // definition is built below.
  if (Rigidbody* rb = collider.attachedRigidbody();
      rb != nullptr && rb->_world == nullptr && rb->isActiveAndEnabled()) {
    AddBody(*rb);
  }
  collider._applied = collider.Definition();
  collider._transformVersion = collider.transform().version();
  collider._collider = _scene.CreateCollider(collider._applied);
  _colliders[collider._collider.value] = &collider;
  _colliderList.push_back(&collider);
  _colliderWatches.push_back({&collider.gameObject(), &collider.transform()});
  return collider._collider;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const ColliderId id = collider._collider;
  if (!id) return;
  // A collider being destroyed reports its exits now, while its component and map entry still
  // resolve; after deletion, `Gather` would drop them. One that is merely disabled gets its exits
  // from the next step.
  if (collider.IsDestroying() || collider.gameObject().IsDestroying()) ExitNow(id);
  _scene.DestroyCollider(id);
  // The `_colliders` entry stays on purpose: the exit event of the next step still looks the
  // component up by this id.
  _removed = true;
  EraseCollider(collider);
  collider._collider = {};
  collider._world = nullptr;
}

// The flag keeps a body from being listed twice however often it is moved before a step;
// `FixedStep` clears it.
void PhysicsWorld::QueueMove(Rigidbody& body) {
  if (body._moveQueued) return;
  body._moveQueued = true;
  _moves.push_back(&body);
}

void PhysicsWorld::EraseCollider(Collider& collider) {
  auto it = std::find(_colliderList.begin(), _colliderList.end(), &collider);
  if (it == _colliderList.end()) return;
  // `_colliderWatches` runs parallel to `_colliderList`, so both lose the same index. The watch
  // goes first because erasing from the list invalidates `it`.
  _colliderWatches.erase(_colliderWatches.begin() + (it - _colliderList.begin()));
  _colliderList.erase(it);
}

// Drops only the list entry; the scene and the id map are left alone, and the map entry goes in a
// later sweep.
void PhysicsWorld::Unlist(Rigidbody& body) {
  std::erase(_bodyList, &body);
  _removed = true;
}

void PhysicsWorld::Unlist(Collider& collider) {
  EraseCollider(collider);
  _removed = true;
}

void PhysicsWorld::ExitNow(ColliderId id) {
  for (const ColliderPair& pair : _scene.TouchingPairs(id)) {
    Pending p;
    p.phase = ContactPhase::Exit;
    p.trigger = pair.trigger;
    p.a.collider = ColliderOf(pair.a);
    p.b.collider = ColliderOf(pair.b);
    if (Collider* c = p.a.collider.Get()) p.a.rigidbody = c->attachedRigidbody();
    if (Collider* c = p.b.collider.Get()) p.b.rigidbody = c->attachedRigidbody();
    Deliver(p);
  }
}

void PhysicsWorld::SyncTransforms() {
  // Bodies go before colliders, whose poses are relative to their body.
  Rigidbody::ApplyChanged(_bodyList);
  Collider::ApplyChanged(_colliderList, _colliderWatches);
}

void PhysicsWorld::FixedStep(World& world, float step) {
  SyncTransforms();
  _scene.Step(step);
  for (const BodyPose& moved : _scene.MovedBodies()) {
    Rigidbody* b = RigidbodyOf(moved.body);
    if (b == nullptr) continue;
    b->transform().SetPositionAndRotation(moved.position, moved.rotation);
    // Takes over the version produced by this write, or the next sync would mistake the
    // simulation's own result for an outside move.
    b->_transformVersion = b->transform().version();
  }
  // `MovedBodies` lists dynamic bodies only, so bodies with a queued move, such as kinematic ones,
  // have their poses read back here.
  for (const Handle<Rigidbody>& h : _moves) {
    Rigidbody* b = h.Get();
    if (b == nullptr) continue;
    // Cleared before the id check, so a body removed after queueing can queue again once it is
    // re-added.
    b->_moveQueued = false;
    if (!b->_body) continue;
    b->transform().SetPositionAndRotation(_scene.BodyPosition(b->_body), _scene.BodyRotation(b->_body));
    b->_transformVersion = b->transform().version();
  }
  _moves.clear();
  Gather();
}

void PhysicsWorld::Gather() {
  _pending.clear();
  const std::vector<PhysicsEvent>& events = _scene.Events();
  _pending.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const PhysicsEvent& e = events[i];
    Pending p;
    p.phase = e.phase;
    p.trigger = e.pair.trigger;
    // Stores an index instead of copying the contacts; the step number beside it tells `Deliver`
    // whether that index still refers to the current event list.
    p.event = static_cast<int>(i);
    p.step = _scene.StepCount();
    auto entry = [&](ColliderId c, BodyId b) {
      Entry out;
      auto it = _colliders.find(c.value);
      if (it != _colliders.end()) out.collider = it->second;
      out.rigidbody = RigidbodyOf(b);
      return out;
    };
    p.a = entry(e.pair.a, e.bodyA);
    p.b = entry(e.pair.b, e.bodyB);
    // Colliders that left at their destruction have been told already.
    if (e.phase == ContactPhase::Exit && (!p.a.collider || !p.b.collider)) continue;
    _pending.push_back(std::move(p));
  }
  // Entries of removed components go once those are deleted.
  if (_removed) {
    _removed = false;
    // Only dead handles are erased, so a disabled but living component keeps its entry.
    std::erase_if(_colliders, [](const auto& kv) { return !kv.second; });
    std::erase_if(_bodies, [](const auto& kv) { return !kv.second; });
  }
}

void PhysicsWorld::AfterFixedStep(World& world) {
  // The list being delivered swaps storage with the next step's.
  std::vector<Pending> pending = std::move(_delivering);
  pending.swap(_pending);
  for (const Pending& p : pending) Deliver(p);
  pending.clear();
  _delivering = std::move(pending);
}

void PhysicsWorld::Deliver(const Pending& p) const {
  Collider* const colliders[2] = {p.a.collider.Get(), p.b.collider.Get()};
  if (colliders[0] == nullptr || colliders[1] == nullptr) return;
  Rigidbody* const bodies[2] = {p.a.rigidbody.Get(), p.b.rigidbody.Get()};
  // Each side tells its collider's object, and its body's when that is another.
  GameObject* told[2][2] = {{&colliders[0]->gameObject(), nullptr}, {&colliders[1]->gameObject(), nullptr}};
  bool listened = false;
  for (int s = 0; s < 2; ++s) {
    // With a collider on a child object and the body on its parent, both objects are told; when
    // they share one object, the second slot stays null and nothing is called twice.
    if (bodies[s] != nullptr && &bodies[s]->gameObject() != told[s][0]) told[s][1] = &bodies[s]->gameObject();
    for (const GameObject* target : told[s]) {
      if (target == nullptr) continue;
      for (const auto& c : target->components()) listened |= c->type().hasPhysicsCallbacks;
    }
  }
  // With no listener on any side, no call-back could add one either.
  if (!listened) return;
  struct Side {
    int self;
    int other;
    float sign;
  };
  // Events are stored from `a`'s point of view, so `b`'s side flips the sign. If `a` lands on a
  // still `b` at 5 m/s, `a` reads a relative velocity of (0, -5, 0) and `b` reads (0, 5, 0);
  // normals point towards the side being told in both cases.
  const Side sides[2] = {{0, 1, 1.0f}, {1, 0, -1.0f}};
  static constexpr const char* kNames[2][3] = {{"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"},
                                               {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"}};
  const int phase = p.phase == ContactPhase::Enter ? 0 : (p.phase == ContactPhase::Stay ? 1 : 2);
  const char* name = kNames[p.trigger ? 0 : 1][phase];
  static const PhysicsEvent kNoContacts;
  const std::vector<PhysicsEvent>& events = _scene.Events();
  // If another step has run since the entry was gathered, its index would name an unrelated event,
  // so empty contact data is used instead.
  const bool current =
      p.event >= 0 && p.step == _scene.StepCount() && p.event < static_cast<int>(events.size());
  const PhysicsEvent& event = current ? events[p.event] : kNoContacts;
  Collision collision;
  // The point list of the last delivery, reused.
  collision.contacts = std::move(_contactStorage);
  for (const Side& side : sides) {
    Collider* self = colliders[side.self];
    Collider* other = colliders[side.other];
    bool filled = false;
    // Built at most once per side, and only when a listener is found, which spares the contact
    // copy for silent sides and for triggers.
    auto fill = [&] {
      if (filled || p.trigger) return;
      filled = true;
      collision.collider = other;
      Rigidbody* otherBody = bodies[side.other];
      collision.rigidbody = otherBody;
      collision.gameObject = otherBody != nullptr ? &otherBody->gameObject() : &other->gameObject();
      collision.transform = &collision.gameObject->transform();
      collision.contacts.clear();
      for (const ContactPoint& c : event.contacts) {
        collision.contacts.push_back({c.point, c.normal * side.sign, c.separation, self, other});
      }
      collision.relativeVelocity = event.relativeVelocity * side.sign;
      collision.impulse = event.impulse * side.sign;
    };
    for (GameObject* target : told[side.self]) {
      // Tested just before the calls, since an earlier call-back for the same event may have
      // deactivated or destroyed this object.
      if (target == nullptr || !target->activeInHierarchy() || target->IsDestroying()) continue;
      // Components added by a call-back are called from the next event on;
      // nothing is deleted during a call-back (destruction waits for the end
      // of the frame).
      const size_t count = target->components().size();
      for (size_t i = 0; i < count; ++i) {
        // Fetched by index on each pass because a call-back that adds a component may reallocate
        // the list and invalidate iterators.
        Component* c = target->components()[i].get();
        if (!c->type().hasPhysicsCallbacks) continue;
        fill();
        _world.Invoke(*c, name, [&] {
          if (p.trigger) {
            if (phase == 0) c->OnTriggerEnter(*other);
            if (phase == 1) c->OnTriggerStay(*other);
            if (phase == 2) c->OnTriggerExit(*other);
          } else {
            if (phase == 0) c->OnCollisionEnter(collision);
            if (phase == 1) c->OnCollisionStay(collision);
            if (phase == 2) c->OnCollisionExit(collision);
          }
        });
      }
    }
  }
  // Clearing keeps the allocated capacity, so the next delivery can fill the list without
  // allocating again.
  collision.contacts.clear();
  _contactStorage = std::move(collision.contacts);
}

}  // namespace engine
