/*
 * Turns the events of the installed source into one frame's input state and answers queries from
 * it. Sample ages the old state, puts held-back events before newly polled ones and asks
 * ChangesState whether each applies now or waits a frame. Apply then edits the fingers and
 * switches, and the touch list is rebuilt from the fingers at the end. Key and mouse-button
 * queries go through the switch tables, while touch queries read the finished list.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/input/input_button.hpp"

namespace engine {
namespace {

/// What one event can change: a finger, a mouse button or a key. Mouse moves
/// and screen sizes belong to none and are never held back.
struct Stream {
  enum Kind { None, Finger, MouseButton, Key } kind = None;
  std::int64_t id = 0;
  friend bool operator==(const Stream&, const Stream&) = default;
};

// The kind is part of the identity, so finger 1, mouse button 1 and the key with value 1 are
// separate streams and never hold each other back.
Stream StreamOf(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      return {Stream::Finger, e.finger};
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      return {Stream::MouseButton, e.button};
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      return {Stream::Key, static_cast<std::int64_t>(e.key)};
    case InputEventType::MouseMove:
    case InputEventType::ScreenSize:
      break;
  }
  return {};
}

bool Contains(const std::vector<Stream>& streams, const Stream& s) {
  return std::find(streams.begin(), streams.end(), s) != streams.end();
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

TUMBO_WORLD_SYSTEM(engine::InputSystem, 100);

// Null is accepted: later frames then poll nothing, and the returned pointer is null too.
InputSource* InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  _source = std::move(source);
  _frameIndex = 0;
  _heldBack.clear();
  if (_source) {
    if (const std::optional<Vector2Int> size = _source->screenSize()) _screenSize = *size;
  }
  return _source.get();
}

void InputSystem::BeginFrame(World&) { Sample(); }

void InputSystem::Sample() {
  // A finger whose up was reported last frame frees its small id now.
  std::erase_if(_fingers, [](const Finger& f) { return IsOver(f.phase); });
  // This runs before any event is applied, because the deltas below are measured from where the
  // finger stood at the end of the last frame.
  for (Finger& f : _fingers) {
    f.lastPosition = f.position;
    f.phase = TouchPhase::Stationary;
  }
  for (Switch& s : _mouse) s.down = s.up = false;
  for (Switch& s : _keys) s.down = s.up = false;
  _reset = false;

  // Taking the list leaves `_heldBack` empty for the loop below to refill. The older events stay
  // in front of the polled ones, which keeps each stream in arrival order.
  std::vector<InputEvent> events = std::exchange(_heldBack, {});
  if (_source) _source->Poll(_frameIndex, events);
  ++_frameIndex;

  std::vector<Stream> changed;
  std::vector<Stream> blocked;
  // Example: a key that is up gets down, up, down in one frame. The first down applies, the up
  // would be a second change and is held, and the last down is held behind it. The next frame
  // applies the up and holds the down again, and the frame after that applies the down.
  for (const InputEvent& e : events) {
    if (e.synthesized) continue;
    const Stream stream = StreamOf(e);
    // Asked before `Apply`, since the answer compares the event with the state as it is now. A key
    // repeat gives false, so it does not use up the stream's one change.
    const bool changes = ChangesState(e);
    if (stream.kind != Stream::None &&
        (Contains(blocked, stream) || (changes && Contains(changed, stream)))) {
      // Later events of a held-back stream wait too, so their order holds.
      if (!Contains(blocked, stream)) blocked.push_back(stream);
      _heldBack.push_back(e);
      continue;
    }
    if (changes) changed.push_back(stream);
    Apply(e);
  }

  _touches.clear();
  _touches.reserve(_fingers.size());
  for (Finger& f : _fingers) {
    // Only a stationary finger becomes moved; a finger that began or ended this frame keeps that
    // phase even if its position changed.
    if (f.phase == TouchPhase::Stationary && f.position != f.lastPosition) f.phase = TouchPhase::Moved;
    // A new finger reports no movement, even when a move followed its down in the same frame. An
    // up that carries a position does count: from (10, 20) to (13, 24) gives (3, 4).
    const Vector2 delta = f.phase == TouchPhase::Began ? Vector2{0, 0} : f.position - f.lastPosition;
    _touches.push_back(
        {.fingerId = f.fingerId, .position = f.position, .deltaPosition = delta, .phase = f.phase});
  }
}

bool InputSystem::ChangesState(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::TouchDown:
      return FindFinger(e.finger) == nullptr;
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      return FindFinger(e.finger) != nullptr;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      // True when the switch is on the opposite side of the event: held and an up, or not held and
      // a down. A button outside the table falls through to false.
      if (Switch* s = MutableSwitch(_mouse, e.button)) return s->held == (e.type == InputEventType::MouseUp);
      return false;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (Switch* s = MutableSwitch(_keys, static_cast<int>(e.key))) {
        // `None` has a slot in the table, so it passes the index check and must be refused here to
        // stay unpressed.
        return e.key != KeyCode::None && s->held == (e.type == InputEventType::KeyUp);
      }
      return false;
    case InputEventType::TouchMove:
    case InputEventType::MouseMove:
    case InputEventType::ScreenSize:
      break;
  }
  return false;
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::TouchDown:
      if (Finger* f = FindFinger(e.finger)) {
        f->position = e.position;
      } else {
        // `FreeFingerId` runs before the new entry is added, so the finger does not compete with
        // itself for an id.
        _fingers.push_back({.systemId = e.finger,
                            .fingerId = FreeFingerId(),
                            .position = e.position,
                            .lastPosition = e.position,
                            .phase = TouchPhase::Began});
      }
      break;
    case InputEventType::TouchMove:
      if (Finger* f = FindFinger(e.finger)) f->position = e.position;
      break;
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
      if (Finger* f = FindFinger(e.finger)) {
        if (e.hasPosition) f->position = e.position;
        // The entry stays in `_fingers` so that this frame's touch list still shows the end of the
        // touch; the next `Sample` removes it.
        f->phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      break;
    case InputEventType::MouseMove:
      _mousePosition = e.position;
      break;
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
      // `ChangesState` is false for an index outside the table, so the pointer is not null when it
      // is dereferenced.
      if (ChangesState(e)) Flip(*MutableSwitch(_mouse, e.button), e.type == InputEventType::MouseDown);
      break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (ChangesState(e))
        Flip(*MutableSwitch(_keys, static_cast<int>(e.key)), e.type == InputEventType::KeyDown);
      break;
    case InputEventType::ScreenSize:
      _screenSize = e.screenSize;
      break;
  }
}

// `held` lasts until the opposite event, while `down` and `up` mark this frame only and are
// cleared by the next `Sample`.
void InputSystem::Flip(Switch& s, bool down) {
  s.held = down;
  (down ? s.down : s.up) = true;
}

// The pointer goes into `_fingers`, so it must not be kept across an insertion or removal there.
InputSystem::Finger* InputSystem::FindFinger(std::int64_t systemId) {
  for (Finger& f : _fingers) {
    if (f.systemId == systemId && !IsOver(f.phase)) return &f;
  }
  return nullptr;
}

// With ids 0 and 2 in use this gives 1. A finger that ended this frame still counts, so its id is
// not handed out twice within one touch list.
int InputSystem::FreeFingerId() const {
  int id = 0;
  while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.fingerId == id; }))
    ++id;
  return id;
}

template <size_t N>
InputSystem::Switch* InputSystem::MutableSwitch(std::array<Switch, N>& table, int index) {
  return index >= 0 && index < static_cast<int>(N) ? &table[index] : nullptr;
}

// Unlike `MutableSwitch`, this honours `_reset`, so event handling goes on with the real held
// state while readers see nothing.
template <size_t N>
const InputSystem::Switch* InputSystem::ReadSwitch(const std::array<Switch, N>& table, int index) const {
  return !_reset && index >= 0 && index < static_cast<int>(N) ? &table[index] : nullptr;
}

Touch InputSystem::GetTouch(int index) const {
  return index >= 0 && index < touchCount() ? _touches[index] : Touch{};
}

bool InputSystem::GetMouseButtonDown(int button) const {
  const Switch* s = ReadSwitch(_mouse, button);
  return s && s->down;
}
bool InputSystem::GetMouseButton(int button) const {
  const Switch* s = ReadSwitch(_mouse, button);
  return s && s->held;
}
bool InputSystem::GetMouseButtonUp(int button) const {
  const Switch* s = ReadSwitch(_mouse, button);
  return s && s->up;
}

bool InputSystem::GetKeyDown(KeyCode key) const {
  const Switch* s = ReadSwitch(_keys, static_cast<int>(key));
  return s && s->down;
}
bool InputSystem::GetKey(KeyCode key) const {
  const Switch* s = ReadSwitch(_keys, static_cast<int>(key));
  return s && s->held;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  const Switch* s = ReadSwitch(_keys, static_cast<int>(key));
  return s && s->up;
}

// Each key is tested by itself, so the button reads down when one of its keys goes down, even
// while another is already held.
bool InputSystem::GetButtonDown(std::string_view name) const {
  const auto keys = InputButtonKeys(name);
  return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKeyDown(k); });
}
bool InputSystem::GetButton(std::string_view name) const {
  const auto keys = InputButtonKeys(name);
  return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKey(k); });
}
bool InputSystem::GetButtonUp(std::string_view name) const {
  const auto keys = InputButtonKeys(name);
  return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKeyUp(k); });
}

bool InputSystem::anyKeyDown() const {
  // The tables are read directly here, without `ReadSwitch`, so the reset has to be checked by
  // hand.
  if (_reset) return false;
  const auto down = [](const Switch& s) { return s.down; };
  return std::any_of(_keys.begin(), _keys.end(), down) || std::any_of(_mouse.begin(), _mouse.end(), down);
}

// The joined text is the key, so the same name under a different message is logged separately.
void InputSystem::ReportUnknownOnce(std::string_view message, std::string_view name) {
  std::string line = std::string(message) + std::string(name);
  if (_reportedUnknown.contains(line)) return;
  Log::Error(line);
  _reportedUnknown.insert(std::move(line));
}

}  // namespace engine
