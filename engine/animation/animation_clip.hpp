#pragma once
/// `AnimationClip`: curves over time that drive properties of an animated
/// object and of the objects below it, and events that call operations at
/// chosen times. Clips are files under `<content>/clips/` (docs/animation_clips.md
/// has the format), reached from fields as "asset:clips/Name"; each loads
/// once per world on first use. A malformed file (an unknown key, a curve
/// that is not a curve, a property that names no channel) stops the load
/// with an error naming the file, the JSON pointer and the problem. Whether a
/// curve's path and property exist is checked when the clip is bound to an
/// object (clip_binding.hpp).
///
/// Time: a clip runs from 0 to `length` seconds (the last key or event time
/// when the file gives none). A looping clip repeats; another holds its
/// values at `length` after it ends and before 0.
///
/// Events (`ForEachEvent`): when play moves from time a to time b, the
/// events at times e with a < e <= b fire in time order, events at one time
/// in file order; the first move after a clip starts (or restarts) also
/// fires the events at a itself (in a looping clip, the ones that start a
/// pass: an event at `length` fires at the end of each pass, one at 0 at the
/// start of each). A looping clip counts every pass: an event
/// fires once in each pass the move touches, so a frame that skips over an
/// event, or over the end of the clip, still fires it once per pass. Playing
/// backwards fires the events crossed in reverse time order.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/curve.hpp"
#include "engine/core/object.hpp"

namespace engine {

class World;

/// What a curve drives. Vector channels name one of their components.
enum class ClipChannel : uint8_t {
  LocalPosition,     ///< "localPosition.x|y|z"
  LocalEulerAngles,  ///< "localEulerAngles.x|y|z", degrees
  LocalScale,        ///< "localScale.x|y|z"
  Active,            ///< "active": the object's own active flag (on from 0.5)
  Enabled,           ///< "<ComponentType>.enabled" (on from 0.5)
  MaterialFloat,     ///< "material.<name>"
  MaterialColor,     ///< "material.<name>.r|g|b|a"
  MaterialVector,    ///< "material.<name>.x|y|z|w"
  TextureOffset,     ///< "material.<name>.offset.x|y"
};

/// A property text taken apart.
struct ClipProperty {
  ClipChannel channel = ClipChannel::LocalPosition;
  /// The vector component, 0 for the scalar channels.
  int component = 0;
  /// The component type (`Enabled`) or the material property name.
  std::string name;

  /// False (and `problem` says why) when the text names no channel.
  static bool Parse(const std::string& text, ClipProperty& out, std::string& problem);
};

struct ClipCurve {
  /// Names of the objects from the animated object down ("Arm/Hand"); "" is
  /// the animated object itself.
  std::string path;
  std::string property;
  AnimationCurve curve;
  ClipProperty parsed;
};

struct AnimationEvent {
  /// Seconds into the clip.
  float time = 0;
  /// The operation called on the animated object's components.
  std::string function;
  /// The constant argument as the file writes it (null when there is none).
  nlohmann::json argument;
};

class AnimationClip final : public Object {
 public:
  /// The file's name without extension.
  std::string name;
  /// The file, for errors found when the clip is bound.
  std::string file;
  float length = 0;
  bool loop = false;
  std::vector<ClipCurve> curves;
  /// In time order (events at one time keep the file's order).
  std::vector<AnimationEvent> events;

  /// Reads a clip from JSON; `file` names it in errors (ContentError).
  [[nodiscard]] static std::unique_ptr<AnimationClip> Parse(World& world, const nlohmann::json& j,
                                                            const std::string& file);

  /// Calls `fire` with the index of each event that a move from `from` to
  /// `to` seconds (of unwrapped clip time: a looping clip's second pass runs
  /// from `length` to 2 × `length`) fires, in firing order (see above).
  /// `started` also fires the events at `from`.
  void ForEachEvent(float from, float to, bool started, const std::function<void(size_t)>& fire) const;
};

}  // namespace engine
