#pragma once
/// `ClipBinding`: the clips of one animated object resolved once, when they
/// are bound, into flat channels that each frame samples and writes without
/// looking anything up by name. The animator and the legacy clip player
/// (animator.hpp, legacy_animation.hpp) both drive their clips through it.
///
/// Binding: a curve's path is followed down from the animated object by
/// child names ("" is the object itself), and its property must exist there:
/// a transform channel always does; "<Type>.enabled" needs a component of
/// that type; a material channel needs a renderer whose first material (or
/// property block) has that property, "_Color" and "_MainTex" being there
/// for every material. An event's operation must be declared by a component
/// of the animated object (clip_event.hpp). A path, property or operation
/// that names nothing leaves that curve or event out; once everything else
/// is bound, the first such problem is thrown as a ContentError that names
/// the clip file, the curve's or event's JSON pointer and the animated
/// object.
///
/// The pose: one value per channel that a bound curve drives (a vector
/// channel counts its three or four components). Each channel remembers the
/// value it had when bound, its rest value. `Rest` fills a pose with the rest
/// values; `Sample` overwrites the channels a clip animates with the clip's
/// values at a time (repeating a looping clip, holding another at its ends);
/// `Blend` mixes two poses; `Apply` writes a pose to the objects. So a
/// channel that the playing clips leave alone returns to its rest value, and
/// nothing else moves what the clips drive. Vector components a clip does
/// not animate keep their rest values. Flags are on where their value is 0.5
/// or more. Material channels are written through the renderer's property block
/// (its other values stay); a texture offset keeps the scale the texture
/// had when bound.
///
/// A target destroyed after binding (a path that vanished at run time) is
/// skipped when a pose is written, and its channels with it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/material.hpp"

namespace engine {

class GameObject;

class ClipBinding {
 public:
  using Pose = std::vector<float>;

  ClipBinding() = default;
  // `_hot` may point into the binding itself.
  ClipBinding(const ClipBinding&) = delete;
  ClipBinding& operator=(const ClipBinding&) = delete;

  /// Binds every curve and event of `clips` below `root`; the clip at
  /// position i is clip i of `Sample`, `Play` and `FireEvents` (a null entry
  /// binds nothing). Throws ContentError after binding what it could (see
  /// above).
  void Bind(GameObject& root, const std::vector<const AnimationClip*>& clips);
  void Clear();

  [[nodiscard]] bool empty() const { return _channelCount == 0 && !_hasEvents; }
  [[nodiscard]] size_t channelCount() const { return _channelCount; }
  [[nodiscard]] bool hasEvents() const { return _hasEvents; }

  void Rest(Pose& pose) const { pose.assign(_hot.rest, _hot.rest + _channelCount); }
  /// Overwrites the channels `clip` animates with its values at `time` seconds.
  void Sample(int clip, float time, Pose& pose) const { Sample(clip, time, pose.data()); }
  /// `out` = a mixed with b by `weight` (0 is a, 1 is b): numbers and Euler
  /// angles component by component in a straight line, flags taking b's
  /// value from weight 0.5 on.
  void Blend(const Pose& a, const Pose& b, float weight, Pose& out) const;
  void Apply(const Pose& pose) { Apply(pose.data()); }
  /// Writes the rest pose with `clip` at `time` over it: `Rest`, `Sample`
  /// and `Apply` without a pose of the caller's.
  void Play(int clip, float time);
  /// Calls the events of `clip` that a move from `from` to `to` seconds fires
  /// (AnimationClip::ForEachEvent).
  void FireEvents(int clip, float from, float to, bool started) const;

 private:
  /// What a target is: a transform (nine channels: position, Euler angles,
  /// scale), a flag, a material float or a material vector (four).
  enum class Kind : uint8_t { Transform, Active, Enabled, MaterialFloat, MaterialVector };
  static Kind KindOf(ClipChannel channel);
  struct Target {
    Kind kind = Kind::Transform;
    /// For a transform, the parts some curve drives: 1 position, 2 rotation, 4 scale.
    uint8_t parts = 0;
    uint32_t first = 0;
    /// Index in `_properties` of the material property ("<texture>_ST" for
    /// a texture offset).
    uint32_t property = 0;
    Handle<Object> object;
  };
  struct BoundCurve {
    const AnimationCurve* curve = nullptr;
    uint32_t channel = 0;
  };
  struct BoundClip {
    float length = 0;
    bool loop = false;
    bool hasEvents = false;
    /// Its curves in the curve list.
    uint32_t firstCurve = 0;
    uint32_t curveCount = 0;
    const AnimationClip* clip = nullptr;
  };
  /// What a frame reads, in one block so that many animated objects stay
  /// few cache lines each; made once binding ends.
  struct Hot {
    Target* targets = nullptr;
    BoundClip* clips = nullptr;
    BoundCurve* curves = nullptr;
    float* rest = nullptr;
    /// The pose `Play` writes.
    float* scratch = nullptr;
  };

  /// The pose index of `curve`'s channel, adding its target on first use;
  /// throws ContentError when the path or property names nothing.
  uint32_t Channel(GameObject& root, const ClipCurve& curve, const std::string& file, size_t index);
  void Pack();
  void Sample(int clip, float time, float* pose) const;
  void Apply(const float* pose);

  Hot _hot;
  uint32_t _targetCount = 0;
  uint32_t _channelCount = 0;
  bool _hasEvents = false;
  /// The block when it is larger than `_inline`.
  std::unique_ptr<std::byte[]> _block;
  /// The block of a small binding (a few curves), beside the rest of its
  /// owner, so a frame touches no other memory.
  alignas(8) std::byte _inline[256];
  // Filled while binding, then packed into `_hot`.
  std::vector<Target> _targets;
  std::vector<BoundClip> _clips;
  std::vector<BoundCurve> _curves;
  std::vector<float> _rest;
  /// Per channel: switches rather than blends.
  std::vector<uint8_t> _flag;
  std::vector<std::string> _properties;
  /// Per clip, one call per event; empty for an event that did not bind.
  std::vector<std::vector<std::function<void()>>> _events;
  MaterialPropertyBlock _propertyBlock;
};

}  // namespace engine
