/*
 * Keeps a tree of local poses and derives world values from it on demand. Local setters store a
 * value and call Invalidate, which marks the cached matrices of the whole subtree stale; the const
 * matrix getters rebuild them when next read. World-space setters convert through the parent and
 * end in the local ones. SetParent rewires the links and also passes scene, template flag and
 * activity on to the game object.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
// One counter serves all transforms and starts at their initial `_version` of 1, so the first
// change gives 2 and each later one a value no transform has held.
uint64_t gVersion = 1;
}

void Transform::Invalidate() {
  _worldDirty = true;
  _inverseDirty = true;
  _version = ++gVersion;
  // Descends even into children that are already dirty, since their version must still grow.
  for (Transform* child : _children) child->Invalidate();
}

void Transform::SetLocalPosition(Vector3 p) {
  _localPosition = p;
  Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
  _localRotation = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
  _localScale = s;
  Invalidate();
}

void Transform::SetLocalPose(Vector3 position, Quaternion rotation) {
  _localPosition = position;
  _localRotation = glm::normalize(rotation);
  Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (_worldDirty) {
    // The rightmost factor acts first: scale, rotate, then move. With scale 2, no rotation and
    // position (10, 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1.0f), _localScale);
    _world = _parent ? _parent->localToWorldMatrix() * local : local;
    _worldDirty = false;
  }
  return _world;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  if (_inverseDirty) {
    // Asks the getter instead of reading `_world`, which may be stale.
    _worldInverse = glm::inverse(localToWorldMatrix());
    _inverseDirty = false;
  }
  return _worldInverse;
}

Vector3 Transform::position() const {
  if (_parent == nullptr) return _localPosition;
  return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
  if (_parent == nullptr) return _localRotation;
  // Composed from rotations alone, not taken from the matrix, whose columns also carry scale.
  return glm::normalize(_parent->rotation() * _localRotation);
}

Vector3 Transform::lossyScale() const {
  if (_parent == nullptr) return _localScale;
  return _parent->lossyScale() * _localScale;
}

void Transform::SetPosition(Vector3 p) {
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
  // 0).
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  if (_parent) {
    SetLocalPose(_parent->InverseTransformPoint(p), glm::inverse(_parent->rotation()) * q);
  } else {
    SetLocalPose(p, q);
  }
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * glm::vec4(p, 1)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Affine: the last row is (0 0 0 1).
  const Matrix4x4& m = worldToLocalMatrix();
  return Vector3(m[0]) * p.x + Vector3(m[1]) * p.y + Vector3(m[2]) * p.z + Vector3(m[3]);
}
Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * glm::vec4(v, 0)); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(v, 0));
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
  const Quaternion q = Euler(eulerDegrees);
  if (worldSpace) {
    // A factor on the left turns about the world's axes, one on the right about the transform's
    // own.
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(_localRotation * q);
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion q = AngleAxis(degrees, axis);
  // The offset from the pivot is turned and added back: (3, 0, 0) turned 180 degrees about Y
  // around (1, 0, 0) ends at (-1, 0, 0).
  SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 dir = worldPoint - position();
  if (Normalized(dir) == Vector3{0, 0, 0}) return;
  SetRotation(LookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

void Transform::RemoveChild(Transform* child) { std::erase(_children, child); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent != nullptr) {
    // A cycle would make the parent walks in root and IsChildOf endless.
    if (parent == this || parent->IsChildOf(*this)) {
      Log::Error("SetParent: " + name() + " cannot go under its own child " + parent->name());
      return;
    }
    if (&parent->gameObject().world() != &gameObject().world()) {
      Log::Error("SetParent: " + parent->name() + " belongs to another world");
      return;
    }
  }
  const bool wasActive = gameObject().activeInHierarchy();
  // The world pose is read before the links change, as it derives from the old parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  if (_parent) _parent->RemoveChild(this);
  _parent = parent;
  gameObject()._parentObject = parent != nullptr ? &parent->gameObject() : nullptr;
  if (parent) {
    parent->_children.push_back(this);
    gameObject()._sceneHandle = parent->root().gameObject()._sceneHandle;
    gameObject()._isTemplate = parent->gameObject()._isTemplate;
  }
  if (worldPositionStays) {
    if (parent) {
      _localPosition = parent->InverseTransformPoint(worldPosition);
      _localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRotation);
      const Vector3 ps = parent->lossyScale();
      // Undoes the parent's scale per axis: world 6 under a parent of 2 gives local 3. An axis the
      // parent flattens to 0 cannot be divided out and gets 0.
      _localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    }
  }
  Invalidate();
  // Comes last because it may run OnEnable or OnDisable, which should find links and pose final.
  gameObject().world().OnActiveChanged(gameObject(), wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (_parent == nullptr) return 0;
  const auto& siblings = _parent->_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (_parent == nullptr) return;
  auto& siblings = _parent->_children;
  std::erase(siblings, this);
  // The size no longer counts this transform, so the upper limit means the end. Moving A to 2 in
  // [A, B, C] leaves [B, C], then gives [B, C, A].
  index = Clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(_parent->childCount());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : _children) {
    if (child->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // When the rest of the path fails here, the loop goes on to later siblings with the same name.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Transform::DetachChildren() {
  while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}

}  // namespace engine
