/*
 * Carries the field values of rigidbodies and colliders into the physics scene and reads simulated
 * state back out. Enabling a component hands it to the world's PhysicsWorld, and from then on
 * Apply builds a fresh definition, compares it with the one last applied and sends the scene what
 * differs. Methods that read or drive the simulation call Apply first, so pending field edits take
 * effect before the request itself. ApplyChanged does the same for whole lists, using the cheaper
 * Changed test to skip untouched components. Changed and Apply share the stored definition and
 * transform version, so both must be updated together.
 */
#include "engine/physics/physics_components.hpp"

#include <cstring>

#include "engine/physics/physics_world.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// Collider itself is not registered: its Shape is pure virtual, so only the concrete types can be
// instantiated.
TUMBO_COMPONENT(engine::Rigidbody, "Rigidbody");
TUMBO_COMPONENT(engine::BoxCollider, "BoxCollider");
TUMBO_COMPONENT(engine::SphereCollider, "SphereCollider");
TUMBO_COMPONENT(engine::CapsuleCollider, "CapsuleCollider");
TUMBO_COMPONENT(engine::MeshCollider, "MeshCollider");

namespace {

// Null when the component's world runs no PhysicsWorld; the OnEnable methods then leave the
// component without a body or collider.
PhysicsWorld* SystemOf(const Component& c) { return c.gameObject().world().GetSystem<PhysicsWorld>(); }

// Covers just the fields that a Shape override can write. Fields a shape does not use keep their
// defaults on both sides and so compare equal.
bool SameShapeFields(const ColliderDef& a, const ColliderDef& b) {
  return a.shape == b.shape && a.center == b.center && a.size == b.size && a.radius == b.radius &&
         a.height == b.height && a.direction == b.direction && a.convex == b.convex &&
         a.vertices == b.vertices && a.indices == b.indices;
}

// Leaves out position, rotation and scale, which Collider::Apply tests separately so that a pure
// pose change can take a cheaper path. The body is included, so gaining or losing a Rigidbody
// counts as a full update.
bool SameShape(const ColliderDef& a, const ColliderDef& b) {
  return SameShapeFields(a, b) && a.isTrigger == b.isTrigger && a.material == b.material &&
         a.layer == b.layer && a.body == b.body && a.enabled == b.enabled;
}

struct Primitive {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
};

// The meshes `MeshCollider::mesh` names; empty for other names.
const Primitive& PrimitiveMesh(const std::string& name) {
  static const Primitive cube = [] {
    Primitive p;
    // The bits of i choose the signs of x, y and z. Corner 5 is binary 101, which gives (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
      p.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles per face, wound so that the cross product of the first two edges points out of
    // the cube. Triangle 0, 2, 1 has edges +Y and +X, whose cross product is -Z, the outside of
    // the z = -0.5 face. Keep that winding when editing.
    p.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return p;
  }();
  // By the same cross product the quad faces -Z and the plane below faces +Y.
  static const Primitive quad{{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
                              {0, 1, 2, 0, 2, 3}};
  static const Primitive plane{{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}};
  static const Primitive none;
  if (name == "Cube") return cube;
  if (name == "Quad") return quad;
  if (name == "Plane") return plane;
  return none;
}

// Bit for bit: a NaN applied once is not applied again every step.
template <class T>
bool Differ(const T& a, const T& b) {
  // Zero and negative zero count as different here. That costs one extra Apply, which sees equal
  // values, sends nothing for that field and stores the new bits, so the next test is quiet.
  return std::memcmp(&a, &b, sizeof(T)) != 0;
}

// Folds every negative index into one value: both -1 and -5 become 4294967295, where a plain cast
// would turn -5 into 4294967291. Shape and ShapeChanged must both use this mapping, or a mesh with
// a negative index would look changed on every test.
uint32_t MeshIndex(int i) { return i < 0 ? UINT32_MAX : static_cast<uint32_t>(i); }

}  // namespace

void PhysicMaterial::Describe(Fields<PhysicMaterial>& f) {
  f.Add("dynamicFriction", &PhysicMaterial::dynamicFriction)
      .Add("staticFriction", &PhysicMaterial::staticFriction)
      .Add("bounciness", &PhysicMaterial::bounciness)
      .Add("frictionCombine", &PhysicMaterial::frictionCombine)
      .Add("bounceCombine", &PhysicMaterial::bounceCombine);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
  f.Add("mass", &Rigidbody::mass)
      .Add("drag", &Rigidbody::drag)
      .Add("angularDrag", &Rigidbody::angularDrag)
      .Add("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .Add("useGravity", &Rigidbody::useGravity)
      .Add("isKinematic", &Rigidbody::isKinematic)
      .Add("interpolation", &Rigidbody::interpolation)
      .Add("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
      .Add("constraints", &Rigidbody::constraints);
  f.Operation<&Rigidbody::WakeUp>("WakeUp");
}

// The pose is the world pose, so a body on a child object does not depend on its parents'
// transforms inside the simulation.
BodyDef Rigidbody::Definition() const {
  BodyDef def;
  def.type = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  def.position = transform().position();
  def.rotation = transform().rotation();
  def.mass = mass;
  def.drag = drag;
  def.angularDrag = angularDrag;
  def.maxAngularVelocity = maxAngularVelocity;
  def.useGravity = useGravity;
  def.constraints = constraints;
  def.collisionDetectionMode = collisionDetectionMode;
  def.layer = gameObject().layer;
  return def;
}

void Rigidbody::OnEnable() {
  // The check on _body keeps a component that already has a body from being added a second time.
  if (PhysicsWorld* w = SystemOf(*this); w != nullptr && !_body) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (_world != nullptr) _world->RemoveBody(*this);
}

// Reads the same sources as Definition without building one. A field added to Definition must be
// added here too, or editing it alone would not reach the simulation before a step.
bool Rigidbody::Changed() const {
  const BodyDef& a = _applied;
  return gameObject().transform().version() != _transformVersion ||
         (isKinematic ? BodyType::Kinematic : BodyType::Dynamic) != a.type || Differ(mass, a.mass) ||
         Differ(drag, a.drag) || Differ(angularDrag, a.angularDrag) ||
         Differ(maxAngularVelocity, a.maxAngularVelocity) || useGravity != a.useGravity ||
         constraints != a.constraints || collisionDetectionMode != a.collisionDetectionMode ||
         gameObject().layer != a.layer;
}

void Rigidbody::ApplyChanged(std::span<Rigidbody* const> list) {
  for (Rigidbody* b : list) {
    if (b->Changed()) b->Apply();
  }
}

// The world's lists hold plain pointers, so a component still tied to its world has to be taken
// off them before its memory goes away.
Rigidbody::~Rigidbody() {
  if (_world != nullptr) _world->Unlist(*this);
}

BodyId Rigidbody::Apply() {
  // An empty id tells callers that there is no body; they then skip the request or return a
  // fallback.
  if (_world == nullptr || !_body) return {};
  PhysicsScene& s = _world->scene();
  const BodyDef next = Definition();
  // The type goes first so that the pose branch below acts on a body that already has its new
  // type.
  if (next.type != _applied.type) s.SetBodyType(_body, next.type);
  if (next.mass != _applied.mass) s.SetMass(_body, next.mass);
  if (next.drag != _applied.drag) s.SetDrag(_body, next.drag);
  if (next.angularDrag != _applied.angularDrag) s.SetAngularDrag(_body, next.angularDrag);
  if (next.maxAngularVelocity != _applied.maxAngularVelocity)
    s.SetMaxAngularVelocity(_body, next.maxAngularVelocity);
  if (next.useGravity != _applied.useGravity) s.SetUseGravity(_body, next.useGravity);
  if (next.constraints != _applied.constraints) s.SetConstraints(_body, next.constraints);
  if (next.collisionDetectionMode != _applied.collisionDetectionMode) {
    s.SetCollisionDetectionMode(_body, next.collisionDetectionMode);
  }
  if (next.layer != _applied.layer) s.SetBodyLayer(_body, next.layer);
  // Compares versions, not poses, so a body that the simulation has moved away from its transform
  // is left alone until the transform itself changes.
  if (transform().version() != _transformVersion) {
    // A kinematic body gets a target to reach during the step, which lets it push and carry
    // others; a dynamic body is placed there at once.
    if (next.type == BodyType::Kinematic) {
      s.MoveBody(_body, next.position, next.rotation);
    } else {
      s.SetBodyPose(_body, next.position, next.rotation);
    }
    _transformVersion = transform().version();
  }
  // Stored even where nothing was sent, so that Changed compares against the exact bits seen here.
  _applied = next;
  return _body;
}

// Without a body this is zero, and SetVelocity drops its value: nothing is kept for when the body
// appears.
Vector3 Rigidbody::velocity() {
  const BodyId b = Apply();
  return b ? _world->scene().Velocity(b) : Vector3{0, 0, 0};
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (const BodyId b = Apply()) _world->scene().SetVelocity(b, v);
}

Vector3 Rigidbody::angularVelocity() {
  const BodyId b = Apply();
  return b ? _world->scene().AngularVelocity(b) : Vector3{0, 0, 0};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (const BodyId b = Apply()) _world->scene().SetAngularVelocity(b, w);
}

Vector3 Rigidbody::position() {
  const BodyId b = Apply();
  return b ? _world->scene().BodyPosition(b) : transform().position();
}

Quaternion Rigidbody::rotation() {
  const BodyId b = Apply();
  return b ? _world->scene().BodyRotation(b) : transform().rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
  transform().SetPosition(p);
  // Apply alone would only give a kinematic body a target for the next step. The explicit
  // SetBodyPose makes this a teleport for both body types.
  if (const BodyId b = Apply(); b) _world->scene().SetBodyPose(b, p, transform().rotation());
}

void Rigidbody::SetRotation(Quaternion q) {
  transform().SetRotation(q);
  if (const BodyId b = Apply(); b) _world->scene().SetBodyPose(b, transform().position(), q);
}

Vector3 Rigidbody::worldCenterOfMass() {
  const BodyId b = Apply();
  return b ? _world->scene().WorldCenterOfMass(b) : transform().position();
}

void Rigidbody::MovePosition(Vector3 p) {
  if (const BodyId b = Apply()) {
    // Apply has already consumed any transform edit, so this target replaces the one Apply may
    // have set. The rotation passed is the body's current one, not the transform's.
    _world->scene().MoveBody(b, p, _world->scene().BodyRotation(b));
    // The transform is not touched here, so the body is queued to have its pose written back after
    // the step.
    _world->QueueMove(*this);
  }
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (const BodyId b = Apply()) {
    _world->scene().MoveBody(b, _world->scene().BodyPosition(b), q);
    _world->QueueMove(*this);
  }
}

// Forces are not stored: a call made while there is no body has no effect.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (const BodyId b = Apply()) _world->scene().AddForce(b, force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (const BodyId b = Apply()) _world->scene().AddTorque(b, torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (const BodyId b = Apply()) _world->scene().AddForceAtPosition(b, force, position, mode);
}

void Rigidbody::WakeUp() {
  if (const BodyId b = Apply()) _world->scene().WakeUp(b);
}

void Rigidbody::Sleep() {
  if (const BodyId b = Apply()) _world->scene().Sleep(b);
}

bool Rigidbody::IsSleeping() {
  const BodyId b = Apply();
  return b && _world->scene().IsSleeping(b);
}

void Collider::Describe(Fields<Collider>& f) {
  f.Add("isTrigger", &Collider::isTrigger).Add("material", &Collider::material);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

ColliderDef Collider::Definition() const {
  ColliderDef def;
  Shape(def);
  def.isTrigger = isTrigger;
  def.material = material;
  def.layer = gameObject().layer;
  const Transform& t = transform();
  def.scale = t.lossyScale();
  Rigidbody* rb = _attached.Get();
  // A cached body on this very object is still the nearest one. One found on a parent is searched
  // for again, because a closer Rigidbody may have been added in between.
  if (rb == nullptr || &rb->gameObject() != &gameObject()) {
    rb = attachedRigidbody();
    _attached = rb;
  }
  // A Rigidbody that has no simulated body, for instance a disabled one, is treated as absent, and
  // the collider takes its world pose as a static one.
  if (rb != nullptr && rb->bodyId()) {
    def.body = rb->bodyId();
    // Composed from the local values between the collider and the body, not
    // from world poses: it stays exactly the same while the body moves, so a
    // moving body's colliders are not rebuilt after every step.
    const Transform& frame = rb->transform();
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    // Climbs from the collider to the body, applying each level's scale, rotation and offset in
    // turn. When both share an object the loop does not run, leaving a zero offset and no
    // rotation.
    for (const Transform* x = &t; x != nullptr && x != &frame; x = x->parent()) {
      position = x->localPosition() + x->localRotation() * (x->localScale() * position);
      rotation = x->localRotation() * rotation;
    }
    // The body frame carries no scale, so the body object's own scale is applied to the offset
    // here. A child at local (1, 0, 0) under an unrotated body scaled (2, 1, 1) ends up at (2, 0,
    // 0).
    def.position = position * frame.lossyScale();
    def.rotation = rotation;
  } else {
    def.position = t.position();
    def.rotation = t.rotation();
  }
  return def;
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = SystemOf(*this); w != nullptr && !_collider) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (_world != nullptr) _world->RemoveCollider(*this);
}

// Cheap reads come first and the virtual ShapeChanged last, so the shape is compared only when
// nothing else has changed.
bool Collider::Changed(const Watch& watch) const {
  return watch.transform->version() != _transformVersion || watch.object->layer != _applied.layer ||
         isTrigger != _applied.isTrigger || Differ(material, _applied.material) || ShapeChanged(_applied);
}

// Entry i of watches must describe the object and transform of list[i], and watches must be at
// least as long as list.
void Collider::ApplyChanged(std::span<Collider* const> list, std::span<const Watch> watches) {
  // The collider, its object and its transform lie apart in memory: ask for
  // those of a later collider ahead.
  constexpr size_t kAhead = 8;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // Stops prefetching near the end so that neither span is indexed past its size: with 10
    // colliders only the first two rounds look ahead.
    if (i + kAhead < n) {
      const Collider* c = list[i + kAhead];
      __builtin_prefetch(c);
      __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
      __builtin_prefetch(reinterpret_cast<const char*>(c) + 128);
      __builtin_prefetch(reinterpret_cast<const char*>(c) + 192);
      __builtin_prefetch(&watches[i + kAhead].object->layer);
      // `version()` sits at the end of the transform.
      __builtin_prefetch(reinterpret_cast<const char*>(watches[i + kAhead].transform + 1) - sizeof(uint64_t));
    }
    if (list[i]->Changed(watches[i])) list[i]->Apply();
  }
}

Collider::~Collider() {
  if (_world != nullptr) _world->Unlist(*this);
}

// Fallback for shapes without their own test. It fills a whole definition, copying any vertex
// lists, which is why the colliders below override it.
bool Collider::ShapeChanged(const ColliderDef& applied) const {
  ColliderDef def;
  Shape(def);
  return !SameShapeFields(def, applied);
}

ColliderId Collider::Apply() {
  if (_world == nullptr || !_collider) return {};
  const ColliderDef next = Definition();
  // Scale goes with the full update because it alters the shape's dimensions, not just where it
  // sits.
  if (!SameShape(next, _applied) || next.scale != _applied.scale) {
    // Neither call is made when a collider merely rode along with its body: its transform version
    // moved, but its pose relative to the body is the same, so only the bookkeeping below runs.
    _world->scene().UpdateCollider(_collider, next);
  } else if (next.position != _applied.position || next.rotation != _applied.rotation) {
    _world->scene().SetColliderPose(_collider, next.position, next.rotation, next.scale);
  }
  _applied = next;
  _transformVersion = transform().version();
  return _collider;
}

// Applies first, so the box reflects field and transform edits made since the last step.
Bounds Collider::bounds() {
  const ColliderId c = Apply();
  return c ? _world->scene().ColliderBounds(c) : Bounds{};
}

Vector3 Collider::ClosestPoint(Vector3 position) {
  const ColliderId c = Apply();
  // Without a collider the query point itself comes back, which a caller cannot tell apart from a
  // point that is its own nearest.
  return c ? _world->scene().ClosestPoint(c, position) : position;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  f.Inherit<Collider>();
  f.Add("center", &BoxCollider::center).Add("size", &BoxCollider::size);
}

// Shape fields compare bit for bit, like the material.
bool BoxCollider::ShapeChanged(const ColliderDef& applied) const {
  return Differ(center, applied.center) || Differ(size, applied.size);
}

void BoxCollider::Shape(ColliderDef& def) const {
  def.shape = ShapeType::Box;
  def.center = center;
  def.size = size;
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  f.Inherit<Collider>();
  f.Add("center", &SphereCollider::center).Add("radius", &SphereCollider::radius);
}

bool SphereCollider::ShapeChanged(const ColliderDef& applied) const {
  return Differ(center, applied.center) || Differ(radius, applied.radius);
}

void SphereCollider::Shape(ColliderDef& def) const {
  def.shape = ShapeType::Sphere;
  def.center = center;
  def.radius = radius;
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  f.Inherit<Collider>();
  f.Add("center", &CapsuleCollider::center)
      .Add("radius", &CapsuleCollider::radius)
      .Add("height", &CapsuleCollider::height)
      .Add("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::ShapeChanged(const ColliderDef& applied) const {
  // The direction is an integer, so a plain comparison is already exact.
  return Differ(center, applied.center) || Differ(radius, applied.radius) || Differ(height, applied.height) ||
         direction != applied.direction;
}

void CapsuleCollider::Shape(ColliderDef& def) const {
  def.shape = ShapeType::Capsule;
  def.center = center;
  def.radius = radius;
  def.height = height;
  def.direction = direction;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) {
  f.Inherit<Collider>();
  f.Add("convex", &MeshCollider::convex)
      .Add("mesh", &MeshCollider::mesh)
      .Add("vertices", &MeshCollider::vertices)
      .Add("indices", &MeshCollider::indices);
}

bool MeshCollider::ShapeChanged(const ColliderDef& applied) const {
  if (convex != applied.convex) return true;
  // Follows the same choice as Shape: with no vertices, the indices field is ignored and the named
  // primitive decides. An unknown name compares against empty lists.
  if (vertices.empty()) {
    // The primitives hold no NaN: a value compare is the bitwise one.
    const Primitive& p = PrimitiveMesh(mesh);
    return applied.vertices != p.vertices || applied.indices != p.indices;
  }
  // The sizes are checked first, so neither the memory compare nor the index loop below can read
  // beyond the applied lists.
  if (vertices.size() != applied.vertices.size() || indices.size() != applied.indices.size() ||
      std::memcmp(vertices.data(), applied.vertices.data(), vertices.size() * sizeof(Vector3)) != 0) {
    return true;
  }
  // Compared one by one because the component holds signed indices and the definition holds their
  // mapped unsigned form.
  for (size_t i = 0; i < indices.size(); ++i) {
    if (MeshIndex(indices[i]) != applied.indices[i]) return true;
  }
  return false;
}

void MeshCollider::Shape(ColliderDef& def) const {
  def.shape = ShapeType::Mesh;
  def.convex = convex;
  if (vertices.empty()) {
    const Primitive& p = PrimitiveMesh(mesh);
    def.vertices = p.vertices;
    def.indices = p.indices;
    return;
  }
  def.vertices = vertices;
  def.indices.reserve(indices.size());
  // Appends, so the definition passed in must start with an empty index list, as the freshly built
  // ones here do.
  for (int i : indices) def.indices.push_back(MeshIndex(i));
}

}  // namespace engine
