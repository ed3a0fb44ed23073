#pragma once
/// `Transform`: local position, rotation and scale relative to the parent,
/// with world values derived (and cached until something above changes).
/// Euler angles are degrees applied Z, X, Y (see math.hpp). World scale is
/// the product of the local scales (exact without rotated non-uniform
/// scale, an approximation otherwise, as `lossyScale` says).
///
/// `version()` grows whenever this transform's world pose may have changed
/// (its own change or an ancestor's), so physics and rendering can sync only
/// what moved.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Transform final : public Component {
 public:
  [[nodiscard]] Vector3 localPosition() const { return _localPosition; }
  [[nodiscard]] Quaternion localRotation() const { return _localRotation; }
  [[nodiscard]] Vector3 localScale() const { return _localScale; }
  [[nodiscard]] Vector3 localEulerAngles() const { return EulerAngles(_localRotation); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }
  void SetLocalPose(Vector3 position, Quaternion rotation);

  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  [[nodiscard]] Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  [[nodiscard]] Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  [[nodiscard]] Vector3 forward() const { return rotation() * Vectors::forward; }
  [[nodiscard]] Vector3 up() const { return rotation() * Vectors::up; }
  [[nodiscard]] Vector3 right() const { return rotation() * Vectors::right; }

  [[nodiscard]] const Matrix4x4& localToWorldMatrix() const;
  [[nodiscard]] const Matrix4x4& worldToLocalMatrix() const;
  [[nodiscard]] Vector3 TransformPoint(Vector3 p) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 p) const;
  /// Rotation only.
  [[nodiscard]] Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  [[nodiscard]] Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }
  /// Rotation and scale.
  [[nodiscard]] Vector3 TransformVector(Vector3 v) const;
  [[nodiscard]] Vector3 InverseTransformVector(Vector3 v) const;

  /// Moves by `delta`, in world space or along this transform's own axes.
  void Translate(Vector3 delta, bool worldSpace = false);
  /// Rotates by Euler degrees, about the local axes or the world's.
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vectors::up);

  [[nodiscard]] Transform* parent() const { return _parent; }
  [[nodiscard]] Transform& root();
  /// Reparents; with `worldPositionStays` the world pose is kept, else the
  /// local values are. A parent inside this transform's own subtree, or a
  /// parent in another world, is refused (logged). Null makes it a root of
  /// its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] int childCount() const { return static_cast<int>(_children.size()); }
  /// Null outside [0, childCount).
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
  /// A descendant by "a/b/c" path of names; null if none.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  void DetachChildren();

  [[nodiscard]] uint64_t version() const { return _version; }

 private:
  friend class GameObject;
  friend class World;
  void Invalidate();
  void RemoveChild(Transform* child);

  // The hierarchy first: activation walks it.
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation{1, 0, 0, 0};
  Vector3 _localScale{1, 1, 1};
  mutable Matrix4x4 _world{1.0f};
  mutable bool _worldDirty = true;
  /// The inverse of `_world`, kept until the pose changes.
  mutable Matrix4x4 _worldInverse{1.0f};
  mutable bool _inverseDirty = true;
  uint64_t _version = 1;
};

}  // namespace engine
