/*
 * Checks timeline records as they load, binds their clip tracks and plays them back frame by
 * frame. Rebind works out the length and fills _tracks and _activeWritten, which run parallel to
 * clipTracks and activationTracks; Play calls it when nothing is bound yet. Each Update moves
 * _time, has Write set flags and poses, then has FireEvents call out. Those calls may re-enter
 * Play or Stop, so both helpers compare _playCount around them and return false when it moved,
 * upon which Update leaves at once.
 */
#include "engine/animation/timeline.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <string>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"

namespace engine {

TUMBO_COMPONENT(Timeline, "Timeline");

namespace {

void NotNegative(float value, const char* key, LoadContext& ctx) {
  if (value >= 0) return;
  PointerScope scope(ctx, key);
  ctx.Fail(std::string("\"") + key + "\" must not be negative");
}

}  // namespace

template <>
struct FieldCodec<TimelineClip> {
  static void Load(TimelineClip& v, const Json& j, LoadContext& ctx) {
    detail::LoadRecord(&v, RecordFields<TimelineClip>(), j, ctx);
    NotNegative(v.start, "start", ctx);
    // Checked only when the key is present, because the default of -1 stands for the clip's own
    // length and would fail here.
    if (j.contains("duration") && !(v.duration > 0)) {
      PointerScope scope(ctx, "duration");
      ctx.Fail("\"duration\" must be above 0 (leave it out for the clip's length)");
    }
  }
  static void Copy(TimelineClip& d, const TimelineClip& s, CopyContext& ctx) {
    detail::CopyRecord(&d, &s, RecordFields<TimelineClip>(), ctx);
  }
};

template <>
struct FieldCodec<TimelineRange> {
  static void Load(TimelineRange& v, const Json& j, LoadContext& ctx) {
    detail::LoadRecord(&v, RecordFields<TimelineRange>(), j, ctx);
    NotNegative(v.start, "start", ctx);
    if (v.end < v.start) {
      PointerScope scope(ctx, "end");
      std::ostringstream problem;
      problem << "the range ends (" << v.end << ") before it starts (" << v.start << ")";
      ctx.Fail(problem.str());
    }
  }
  static void Copy(TimelineRange& d, const TimelineRange& s, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<TimelineSignal> {
  static void Load(TimelineSignal& v, const Json& j, LoadContext& ctx) {
    detail::LoadRecord(&v, RecordFields<TimelineSignal>(), j, ctx);
    NotNegative(v.time, "time", ctx);
  }
  static void Copy(TimelineSignal& d, const TimelineSignal& s, CopyContext& ctx) {
    detail::CopyRecord(&d, &s, RecordFields<TimelineSignal>(), ctx);
  }
};

void Timeline::Describe(Fields<Timeline>& f) {
  f.Add("playOnEnable", &Timeline::playOnEnable).Add("loop", &Timeline::loop);
  f.Add("duration", &Timeline::duration);
  f.Add("clipTracks", &Timeline::clipTracks).Add("activationTracks", &Timeline::activationTracks);
  f.Add("signals", &Timeline::signals).Add("onEnded", &Timeline::onEnded);
  f.Operation<&Timeline::Play>("Play").Operation<&Timeline::Pause>("Pause").Operation<&Timeline::Stop>(
      "Stop");
}

// A clip at start 2 with no duration and a 1.5 second file ends at 3.5; without a file it ends
// where it starts.
float TimelineClip::end() const {
  const AnimationClip* file = clip.Get();
  return start + (duration > 0 ? duration : (file != nullptr ? file->length : 0));
}

void Timeline::Rebind() {
  // Set before anything can throw, so Awake and Play do not bind again after a failed attempt.
  _bound = true;
  float last = 0;
  for (const TimelineClipTrack& track : clipTracks) {
    for (const TimelineClip& c : track.clips) last = std::max(last, c.end());
  }
  for (const TimelineActivationTrack& track : activationTracks) {
    for (const TimelineRange& r : track.ranges) last = std::max(last, r.end);
  }
  for (const TimelineSignal& s : signals) last = std::max(last, s.time);
  _length = duration > 0 ? duration : last;

  _activeWritten.assign(activationTracks.size(), -1);
  _tracks.clear();
  std::exception_ptr problem;
  for (const TimelineClipTrack& track : clipTracks) {
    // An entry is pushed even when the target is null or binding fails, which keeps _tracks[i]
    // matched to clipTracks[i]. It is held by pointer because a ClipBinding can be neither copied
    // nor moved.
    auto bound = std::make_unique<BoundTrack>();
    bound->inside.assign(track.clips.size(), 0);
    if (GameObject* target = track.target.Get()) {
      std::vector<const AnimationClip*> files;
      // Null clips are pushed too, so a clip's position in the track stays the index that Sample
      // and FireEvents take.
      for (const TimelineClip& c : track.clips) files.push_back(c.clip.Get());
      try {
        bound->binding.Bind(*target, files);
      } catch (const ContentError&) {
        if (!problem) problem = std::current_exception();
      }
    }
    _tracks.push_back(std::move(bound));
  }
  // Thrown only after the loop, so one bad track does not keep the later ones from binding.
  if (problem) std::rethrow_exception(problem);
}

void Timeline::Awake() {
  if (!_bound) Rebind();
}

void Timeline::OnEnable() {
  if (!playOnEnable) return;
  // Play would resume a paused timeline and ignore a playing one; stopping first makes it start
  // from 0.
  Stop();
  Play();
}

void Timeline::OnDisable() { Stop(); }

void Timeline::Play() {
  if (_state == State::Playing) return;
  if (_state == State::Paused) {
    _state = State::Playing;
    return;
  }
  if (!_bound) Rebind();
  // A changed count reveals a Stop followed by Play inside a callback, where _state would read
  // Playing before and after.
  ++_playCount;
  _state = State::Playing;
  _time = 0;
  _ended = false;
  _starting = true;
  std::fill(_activeWritten.begin(), _activeWritten.end(), int8_t{-1});
  for (auto& track : _tracks) std::fill(track->inside.begin(), track->inside.end(), uint8_t{0});
}

void Timeline::Pause() {
  if (_state == State::Playing) _state = State::Paused;
}

void Timeline::Stop() {
  if (_state != State::Stopped) ++_playCount;
  _state = State::Stopped;
  _time = 0;
  _ended = false;
  _starting = false;
}

bool Timeline::Write(float from, float t, int passes) {
  const uint32_t play = _playCount;
  for (size_t i = 0; i < activationTracks.size() && i < _activeWritten.size(); ++i) {
    GameObject* target = activationTracks[i].target.Get();
    if (target == nullptr) continue;
    bool on = false;
    for (const TimelineRange& r : activationTracks[i].ranges) on = on || (r.start <= t && t < r.end);
    // The -1 left by Play equals neither 0 nor 1, so the first frame writes the flag whatever it
    // is.
    if (_activeWritten[i] == static_cast<int8_t>(on)) continue;
    // Recorded before SetActive, since that call may re-enter Play, whose reset to -1 must not be
    // overwritten.
    _activeWritten[i] = static_cast<int8_t>(on);
    target->SetActive(on);
    // Switching an object may have switched this timeline off.
    if (play != _playCount) return false;
  }
  for (size_t i = 0; i < clipTracks.size() && i < _tracks.size(); ++i) {
    BoundTrack& track = *_tracks[i];
    if (track.binding.channelCount() == 0) continue;
    bool wrote = false;
    const std::vector<TimelineClip>& clips = clipTracks[i].clips;
    for (size_t c = 0; c < clips.size() && c < track.inside.size(); ++c) {
      const float start = clips[c].start;
      const float end = clips[c].end();
      const bool in = start <= t && t <= end;
      // Play moved over the clip's end since the last write.
      const bool passed = passes == 0 ? from < end && t > end : from < end || passes > 1 || t > end;
      // For a clip from 1 to 2, a move from 0.5 to 2.5 never lands inside, yet passed is true and
      // its end pose is written. After a wrap, passed holds if the end lay ahead in the old pass,
      // a whole pass ran in between, or the new time is beyond the end.
      if (!in && track.inside[c] == 0 && !passed) continue;
      // Rest fills the pose once, before the first clip sampled; doing it again would wipe out the
      // earlier clips of the track.
      if (!wrote) track.binding.Rest(track.pose);
      wrote = true;
      // A clip left or passed over shows its end.
      track.binding.Sample(static_cast<int>(c), (in ? t : end) - start, track.pose);
      track.inside[c] = in ? 1 : 0;
    }
    if (wrote) track.binding.Apply(track.pose);
  }
  return true;
}

bool Timeline::FireEvents(float from, float to, bool fromIncluded) {
  const uint32_t play = _playCount;
  for (size_t i = 0; i < clipTracks.size() && i < _tracks.size(); ++i) {
    const ClipBinding& binding = _tracks[i]->binding;
    if (!binding.hasEvents()) continue;
    const std::vector<TimelineClip>& clips = clipTracks[i].clips;
    for (size_t c = 0; c < clips.size(); ++c) {
      const float start = clips[c].start;
      const float end = clips[c].end();
      // A clip ending exactly at from was handled by the previous move, so it counts only when
      // from itself is included.
      if (to < start || from > end || (from == end && !fromIncluded)) continue;
      const float a = std::max(from, start) - start;
      const float b = std::min(to, end) - start;
      // For a clip at 1, a move from 0.5 to 1.25 becomes 0 to 0.25 in clip time with started set,
      // which tells the binding that play entered the clip in this move.
      const bool started = from < start || (fromIncluded && from <= start);
      binding.FireEvents(static_cast<int>(c), a, b, started);
      if (play != _playCount) return false;
    }
  }
  for (const TimelineSignal& s : signals) {
    if (!(from < s.time || (fromIncluded && from == s.time)) || s.time > to) continue;
    s.call.Invoke();
    if (play != _playCount) return false;
  }
  return true;
}

void Timeline::Update() {
  if (_state != State::Playing) return;
  const bool starting = _starting;
  _starting = false;
  const float from = _time;
  float to = from + Time::deltaTime();
  // A length of 0 must not loop, as the wrap below divides by it.
  const bool loops = loop && _length > 0;
  const bool ends = !loops && to >= _length;
  if (ends) to = _length;
  // With length 2, from 1.5 and a frame of 3 seconds, to is 4.5, passes is 2 and now is 0.5. The
  // events then fire over 1.5 to 2, 0 to 2 and 0 to 0.5.
  const float passes = loops ? std::floor(to / _length) : 0;
  const float now = loops ? to - passes * _length : to;
  _time = now;
  if (!Write(from, now, static_cast<int>(passes))) return;
  if (!loops) {
    if (!FireEvents(from, to, starting)) return;
  } else {
    // The rest of this pass, then each pass the frame reached.
    float a = from;
    bool included = starting;
    for (float pass = 0; pass < passes; ++pass) {
      if (!FireEvents(a, _length, included)) return;
      a = 0;
      // Later passes begin at 0 without an earlier move having reached it, so what sits at 0 must
      // be included.
      included = true;
    }
    if (!FireEvents(a, now, included)) return;
  }
  // A call may have paused it on the last frame: it ends when it resumes.
  if (!ends || _state != State::Playing) return;
  // The state and count change before onEnded runs, so a handler that calls Play starts a new play
  // instead of being ignored.
  _state = State::Stopped;
  _ended = true;
  ++_playCount;
  onEnded.Invoke();
}

void Timeline::HashState(StateHasher& hash) const { hash.Add(_state).Add(_time).Add(_ended); }

}  // namespace engine
