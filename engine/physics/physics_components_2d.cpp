/*
 * Keeps the 2D physics scene and the game objects in step. Enabled components register themselves
 * with the world system, which creates the scene's body or collider and hands its id back to the
 * component. From then on each component's Apply compares its present state with what was last
 * sent and passes on only the difference, either before a step or when one of its own methods is
 * used. After the step, dynamic bodies copy their pose back to their transforms. A component's
 * world pointer and id are set and cleared together with its registration, so an empty id means
 * there is nothing to update.
 */
#include "engine/physics/physics_components_2d.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_COMPONENT(engine::Rigidbody2D, "Rigidbody2D");
TUMBO_COMPONENT(engine::BoxCollider2D, "BoxCollider2D");
TUMBO_COMPONENT(engine::CircleCollider2D, "CircleCollider2D");
TUMBO_WORLD_SYSTEM(engine::Physics2DWorld, 210);

namespace {

Physics2DWorld* SystemOf(const Component& c) { return c.gameObject().world().GetSystem<Physics2DWorld>(); }

BodyType ToBodyType(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return BodyType::Dynamic;
    case RigidbodyType2D::Kinematic:
      return BodyType::Kinematic;
    case RigidbodyType2D::Static:
      return BodyType::Static;
  }
  // Reached only by a value outside the three enumerators, such as a bad integer cast; it is
  // treated as Dynamic.
  return BodyType::Dynamic;
}

float AngleAboutZ(const Quaternion& q) { return EulerAngles(q).z; }

// Decides whether Apply sends an update, so a definition field that can change must be compared
// here, or edits to it alone would never reach the scene.
bool Same(const Collider2DDef& a, const Collider2DDef& b) {
  return a.shape == b.shape && a.offset == b.offset && a.size == b.size && a.radius == b.radius &&
         a.points == b.points && a.isTrigger == b.isTrigger && a.layer == b.layer && a.body == b.body &&
         a.position == b.position && a.rotation == b.rotation && a.scale == b.scale && a.depth == b.depth;
}

}  // namespace

void Rigidbody2D::Describe(Fields<Rigidbody2D>& f) {
  f.Add("bodyType", &Rigidbody2D::bodyType).Add("gravityScale", &Rigidbody2D::gravityScale);
}

void Rigidbody2D::OnEnable() {
  // The body may already exist, because a collider enabled earlier on this object or a child has
  // AddCollider create it. The test on _body prevents a second one.
  if (Physics2DWorld* w = SystemOf(*this); w != nullptr && !_body) w->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (_world != nullptr) _world->RemoveBody(*this);
}

// Sends the body type and transform only when they differ from the remembered ones. An unmoved
// transform must not be sent, since that would overwrite the pose the simulation has reached.
BodyId Rigidbody2D::Apply() {
  if (_world == nullptr || !_body) return {};
  if (bodyType != _appliedType) {
    _world->scene().SetBodyType(_body, ToBodyType(bodyType));
    _appliedType = bodyType;
  }
  if (transform().version() != _transformVersion) {
    const Vector3 p = transform().position();
    _world->scene().SetBodyPose(_body, {p.x, p.y}, AngleAboutZ(transform().rotation()));
    _transformVersion = transform().version();
  }
  return _body;
}

Vector2 Rigidbody2D::velocity() {
  const BodyId b = Apply();
  return b ? _world->scene().Velocity(b) : Vector2{0, 0};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  // Apply runs first so that a pending type or pose change is in the scene before the velocity is
  // set. Without a body the call does nothing.
  if (const BodyId b = Apply()) _world->scene().SetVelocity(b, v);
}

Vector2 Rigidbody2D::position() {
  const BodyId b = Apply();
  const Vector3 p = transform().position();
  // With no body, the transform's own XY stands in for the simulated position.
  return b ? _world->scene().BodyPosition(b) : Vector2{p.x, p.y};
}

void Collider2D::Describe(Fields<Collider2D>& f) {
  f.Add("isTrigger", &Collider2D::isTrigger).Add("offset", &Collider2D::offset);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

// Builds the complete description from the current fields and transforms. With a live body the
// pose is relative to that body, otherwise it is in world space, so the same collider gets a
// different definition when its body comes or goes.
Collider2DDef Collider2D::Definition() const {
  Collider2DDef def;
  Shape(def);
  def.isTrigger = isTrigger;
  def.offset = offset;
  def.layer = gameObject().layer;
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  def.scale = {scale.x, scale.y};
  def.depth = t.position().z;
  Rigidbody2D* rb = attachedRigidbody();
  if (rb != nullptr && rb->bodyId()) {
    def.body = rb->bodyId();
    // Undoes the body's rotation on the offset between the two objects. With the body at (2, 0)
    // turned 90 degrees about Z and the collider at (2, 1), the offset (0, 1) becomes (1, 0).
    // Scale is not divided out; it travels separately in def.scale.
    const Vector3 local =
        glm::inverse(rb->transform().rotation()) * (t.position() - rb->transform().position());
    def.position = {local.x, local.y};
    def.rotation = AngleAboutZ(glm::inverse(rb->transform().rotation()) * t.rotation());
  } else {
    def.position = {t.position().x, t.position().y};
    def.rotation = AngleAboutZ(t.rotation());
  }
  return def;
}

void Collider2D::OnEnable() {
  if (Physics2DWorld* w = SystemOf(*this); w != nullptr && !_collider) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (_world != nullptr) _world->RemoveCollider(*this);
}

ColliderId Collider2D::Apply() {
  // AddCollider sets _world before the id exists, so both are tested: an Apply that arrives in
  // between returns empty.
  if (_world == nullptr || !_collider) return {};
  const Collider2DDef next = Definition();
  if (!Same(next, _applied)) {
    _world->scene().UpdateCollider(_collider, next);
    _applied = next;
  }
  return _collider;
}

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) {
  f.Inherit<Collider2D>();
  f.Add("size", &BoxCollider2D::size);
}

void BoxCollider2D::Shape(Collider2DDef& def) const {
  def.shape = Shape2DType::Box;
  def.size = size;
}

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
  f.Inherit<Collider2D>();
  f.Add("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::Shape(Collider2DDef& def) const {
  def.shape = Shape2DType::Circle;
  def.radius = radius;
}

// Detaches the components that are still alive, so that a later OnDisable or Apply finds a null
// world and does not call into a destroyed one.
Physics2DWorld::~Physics2DWorld() {
  for (const Handle<Collider2D>& h : _colliderList) {
    if (Collider2D* c = h.Get()) c->_world = nullptr, c->_collider = {};
  }
  for (const Handle<Rigidbody2D>& h : _bodyList) {
    if (Rigidbody2D* b = h.Get()) b->_world = nullptr, b->_body = {};
  }
}

Collider2D* Physics2DWorld::ColliderOf(ColliderId id) const {
  auto it = _colliders.find(id.value);
  return it == _colliders.end() ? nullptr : it->second.Get();
}

RaycastHit2D Physics2DWorld::ToHit(const PhysicsHit2D& hit) const {
  RaycastHit2D out;
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  out.fraction = hit.fraction;
  out.collider = ColliderOf(hit.collider);
  // The collider can be unknown or already gone; the transform and rigidbody handles then stay
  // empty while the geometric values are still filled in.
  if (Collider2D* c = out.collider.Get()) {
    out.transform = &c->transform();
    out.rigidbody = c->attachedRigidbody();
  }
  return out;
}

void Physics2DWorld::AddBody(Rigidbody2D& body) {
  body._world = this;
  const Vector3 p = body.transform().position();
  body._body = _scene.CreateBody({.type = ToBodyType(body.bodyType),
                                  .position = {p.x, p.y},
                                  .rotation = AngleAboutZ(body.transform().rotation()),
                                  .gravityScale = body.gravityScale});
  // Records what CreateBody was just given, so the next Apply does not send the same type and pose
  // again.
  body._appliedType = body.bodyType;
  body._transformVersion = body.transform().version();
  _bodies[body._body.value] = &body;
  _bodyList.push_back(&body);
  // Colliders that were registered before the body hold world-space definitions. Applying them now
  // rebuilds those relative to the new body and attaches them to it.
  for (Collider2D* c : body.gameObject().GetComponentsInChildren<Collider2D>()) c->Apply();
}

void Physics2DWorld::RemoveBody(Rigidbody2D& body) {
  if (!body._body) return;
  _scene.DestroyBody(body._body);
  _bodies.erase(body._body.value);
  std::erase(_bodyList, Handle<Rigidbody2D>(&body));
  // Cleared before the colliders are applied, because Definition looks at this id: once it is
  // empty they fall back to world-space poses with no body. The id is also the map key, so the
  // erase above has to come first.
  body._body = {};
  body._world = nullptr;
  for (Collider2D* c : body.gameObject().GetComponentsInChildren<Collider2D>(true)) c->Apply();
}

void Physics2DWorld::AddCollider(Collider2D& collider) {
  collider._world = this;
  // Creates the body first when its rigidbody is active but not yet enabled in turn, so the
  // collider is attached from its first definition whichever component is enabled first.
  if (Rigidbody2D* rb = collider.attachedRigidbody();
      rb != nullptr && !rb->_body && rb->isActiveAndEnabled()) {
    AddBody(*rb);
  }
  collider._applied = collider.Definition();
  collider._collider = _scene.CreateCollider(collider._applied);
  _colliders[collider._collider.value] = &collider;
  _colliderList.push_back(&collider);
}

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
  if (!collider._collider) return;
  _scene.DestroyCollider(collider._collider);
  _colliders.erase(collider._collider.value);
  std::erase(_colliderList, Handle<Collider2D>(&collider));
  collider._collider = {};
  collider._world = nullptr;
}

void Physics2DWorld::SyncTransforms() {
  std::erase_if(_bodyList, [](const auto& h) { return !h; });
  std::erase_if(_colliderList, [](const auto& h) { return !h; });
  // Loops over a copy, so the iteration stays valid even if the list changes while components are
  // being applied.
  for (const Handle<Rigidbody2D>& h : std::vector(_bodyList)) {
    if (Rigidbody2D* b = h.Get()) b->Apply();
  }
  for (const Handle<Collider2D>& h : std::vector(_colliderList)) {
    if (Collider2D* c = h.Get()) c->Apply();
  }
}

void Physics2DWorld::FixedStep(World& world, float step) {
  SyncTransforms();
  _scene.Step(step);
  for (const Handle<Rigidbody2D>& h : _bodyList) {
    Rigidbody2D* b = h.Get();
    if (b == nullptr || !b->_body || b->bodyType != RigidbodyType2D::Dynamic) continue;
    const Vector2 p = _scene.BodyPosition(b->_body);
    const Vector3 euler = b->transform().eulerAngles();
    // Only X, Y and the Z angle come from the simulation; the object's depth and its tilt about X
    // and Y are kept.
    b->transform().SetPositionAndRotation({p.x, p.y, b->transform().position().z},
                                          Euler(euler.x, euler.y, _scene.BodyRotation(b->_body)));
    // The write above is the simulation's own result. Recording its version keeps the next Apply
    // from taking it for a move made by game code and setting the pose again.
    b->_transformVersion = b->transform().version();
  }
}

}  // namespace engine
