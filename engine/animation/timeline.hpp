#pragma once
/// `Timeline`: a short sequence played on other objects, started when its
/// object is activated. It is written as the component's fields in the scene
/// or template file (docs/timelines.md has the format):
///
///     {"type": "Timeline", "loop": false,
///      "clipTracks": [{"target": "camera", "clips": [{"clip": "asset:clips/FlyOver", "start": 0}]}],
///      "activationTracks": [{"target": "gate", "ranges": [{"start": 0, "end": 3}]}],
///      "signals": [{"time": 3, "call": [{"target": "camera#follow", "operation": "enabled",
///                                        "argument": true}]}],
///      "onEnded": [...]}
///
/// Tracks:
/// - a clip track drives one object (`target`) with the engine's animation
///   clips (animation_clip.hpp, clip_binding.hpp), each clip placed at
///   `start` seconds for `duration` seconds (default: the clip's length; a
///   looping clip repeats within it, another holds its end). Clips of one
///   track that cover the same time are sampled in list order, a later one
///   overriding what it drives; channels the covering clips leave alone show
///   their rest values (read when the track was bound). A clip's events fire
///   as in an animator, for the part of the clip that play moved over. Where
///   no clip covers the time the track writes nothing: a clip that play has
///   just left or passed over (a long frame) is written once at its end, and
///   the objects keep that pose;
/// - an activation track switches `target` on while the time is inside one
///   of its `ranges` (start <= t < end) and off outside; it writes the flag
///   only when its own decision changes (and at the first frame of a play),
///   so other code may switch the object meanwhile;
/// - a signal calls its event list `call` (engine/ui/event.hpp: declared
///   operations, operations.hpp) when play reaches its `time`.
///
/// Length: `duration` seconds, or when it is left out (or not above 0) the
/// latest end of a clip, a range or a signal time. Play ends at the length
/// (`onEnded` fires, `ended()` turns true), or with `loop` wraps to 0 and
/// goes on; a looping timeline of length 0 plays as a non-looping one.
///
/// Time and order: while playing, each `Update` (the world's update phase)
/// moves the time by the scaled frame time, then writes the activation
/// tracks, then the clip tracks' poses (all at the new time), then fires the
/// clip events and the signals that the move passed, pass by pass, and last
/// `onEnded`. A signal at time s fires when a move from a to b has
/// a < s <= b; the first move after `Play` also fires the signals at 0 (and
/// a looping pass fires those at its start): one at the length fires at the
/// end of each pass, one at 0 at the start of each, and a frame spanning
/// several passes fires each pass's signals.
///
/// Playing: with `playOnEnable` (the default) the timeline plays from 0 each
/// time the component becomes active and enabled; deactivating or disabling
/// it stops it. `Play` starts from 0 (resumes when paused, does nothing while
/// playing), `Pause` holds the time, `Stop` rewinds to 0 without writing
/// anything or firing `onEnded`. Nothing reverts what the timeline wrote.
///
/// Errors: a clip track or an activation track without a target, a clip
/// entry without a clip, a negative start or signal time, a clip duration
/// that is set and not above 0, or a range that ends before it starts fail
/// the scene load naming the file and the JSON pointer; a clip whose path,
/// property or event does not exist below its track's target fails it as
/// clip_binding.hpp says (logged instead for a timeline made by code, whose
/// fields `Rebind` reads again).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/clip_binding.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/event.hpp"

namespace engine {

struct TimelineClip {
  Handle<AnimationClip> clip;
  /// Seconds on the timeline.
  float start = 0;
  /// Seconds; not above 0: the clip's length.
  float duration = -1;

  /// Seconds on the timeline where the clip ends.
  [[nodiscard]] float end() const;

  static void Describe(Fields<TimelineClip>& f) {
    f.Add("clip", &TimelineClip::clip).Required();
    f.Add("start", &TimelineClip::start).Add("duration", &TimelineClip::duration);
  }
};

struct TimelineClipTrack {
  Handle<GameObject> target;
  std::vector<TimelineClip> clips;

  static void Describe(Fields<TimelineClipTrack>& f) {
    f.Add("target", &TimelineClipTrack::target).Required();
    f.Add("clips", &TimelineClipTrack::clips);
  }
};

/// Seconds on the timeline, `start` included, `end` not.
struct TimelineRange {
  float start = 0;
  float end = 0;

  static void Describe(Fields<TimelineRange>& f) {
    f.Add("start", &TimelineRange::start).Add("end", &TimelineRange::end);
  }
};

struct TimelineActivationTrack {
  Handle<GameObject> target;
  std::vector<TimelineRange> ranges;

  static void Describe(Fields<TimelineActivationTrack>& f) {
    f.Add("target", &TimelineActivationTrack::target).Required();
    f.Add("ranges", &TimelineActivationTrack::ranges);
  }
};

struct TimelineSignal {
  /// Seconds on the timeline.
  float time = 0;
  Event<> call;

  static void Describe(Fields<TimelineSignal>& f) {
    f.Add("time", &TimelineSignal::time).Add("call", &TimelineSignal::call);
  }
};

class Timeline : public Component {
 public:
  enum class State : uint8_t { Stopped, Playing, Paused };

  bool playOnEnable = true;
  bool loop = false;
  /// Seconds; not above 0: from the tracks (see above).
  float duration = -1;
  std::vector<TimelineClipTrack> clipTracks;
  std::vector<TimelineActivationTrack> activationTracks;
  std::vector<TimelineSignal> signals;
  /// Fired when play reaches the end of a timeline that does not loop.
  Event<> onEnded;

  void Play();
  void Pause();
  void Stop();

  [[nodiscard]] State state() const { return _state; }
  [[nodiscard]] bool playing() const { return _state == State::Playing; }
  /// Play reached the end; false again once it plays or stops.
  [[nodiscard]] bool ended() const { return _ended; }
  /// Seconds into the current pass.
  [[nodiscard]] float time() const { return _time; }
  /// The length play ends or wraps at (see above).
  [[nodiscard]] float length() const { return _length; }

  /// Reads the tracks again: binds the clips and works out the length.
  void Rebind();

  void OnValidate() override { Rebind(); }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void HashState(StateHasher& hash) const override;

  static void Describe(Fields<Timeline>& f);

 private:
  struct BoundTrack {
    ClipBinding binding;
    ClipBinding::Pose pose;
    /// Per clip: the time was inside the clip at the last evaluation.
    std::vector<uint8_t> inside;
  };
  /// What an activation track last wrote: -1 nothing yet.
  std::vector<int8_t> _activeWritten;
  std::vector<std::unique_ptr<BoundTrack>> _tracks;

  /// Writes the tracks at `t`, reached from `from` over `passes` wraps; false
  /// when that stopped or restarted play.
  bool Write(float from, float t, int passes);
  /// Fires what a move from `from` to `to` seconds of one pass passes;
  /// `fromIncluded` also fires what sits at `from`. False when a call
  /// stopped or restarted play.
  bool FireEvents(float from, float to, bool fromIncluded);

  State _state = State::Stopped;
  float _time = 0;
  float _length = 0;
  bool _ended = false;
  /// The next update is the first of a play.
  bool _starting = false;
  bool _bound = false;
  /// Counts plays and stops, so a call made by the timeline can tell that
  /// it stopped or restarted it.
  uint32_t _playCount = 0;
};

}  // namespace engine
