#pragma once
/// The per-world input state: touches, mouse buttons and position, keys and
/// named buttons of the current frame, derived once per frame from the events
/// of an `InputSource`.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/input_source.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

/// Each world has one (`world.GetSystem<InputSystem>()`, order key 100); it
/// samples in the world's BeginFrame phase, before any component starts or
/// updates, and the `Input` facade reads the current world's.
///
/// Rules, decided here for every reader:
/// - `Sample` is the only place where state changes; every query reads the
///   state of the last `Sample` until the next one.
/// - Each finger, each mouse button and each key changes state (goes down or
///   comes up) at most once per frame. An event that would change it a second
///   time, and every later event for that same finger, button or key, is kept
///   in arrival order and delivered in the next frame. So a down and an up in
///   the same frame read as a press in that frame and a release in the next: a
///   quick tap is never lost, and a press is always seen before its release.
/// - Touches: the system's finger ids are arbitrary numbers; each finger gets
///   the lowest small id (0, 1, ...) not held by another finger when it goes
///   down, and keeps it until the frame after its up. A down for a finger that
///   is already down is a move. A move or an up for a finger that is not down
///   is ignored. `touches()` lists the fingers in the order they went down.
/// - A down of a mouse button or key that is already held (key repeat) and an
///   up of one that is not held are ignored. Mouse moves are never held back.
/// - Events marked `synthesized` (a mouse event the system made from a touch,
///   or a touch made from the mouse) are ignored, so a finger is never seen
///   twice.
/// - Positions are screen pixels, origin bottom-left, y up. The screen size is
///   1280 x 720 until the platform, a recording or `SetScreenSize` says
///   otherwise.
/// - Without a source, every frame has no events.
class InputSystem final : public WorldSystem {
 public:
  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// Installs the source polled from the next frame on (frame index 0),
  /// takes its screen size when it knows one, and forgets events held back
  /// from the old source. Returns the source, which
  /// lives as long as this system or until replaced.
  InputSource* SetSource(std::unique_ptr<InputSource> source);
  [[nodiscard]] InputSource* source() const { return _source.get(); }

  /// Samples; the world calls it once per frame.
  void BeginFrame(World& world) override;
  /// Takes this frame's events from the source and derives the new state.
  void Sample();
  /// Frames sampled since the source was installed.
  [[nodiscard]] int frameIndex() const { return _frameIndex; }

  [[nodiscard]] int touchCount() const { return static_cast<int>(_touches.size()); }
  /// The touch at `index` in `touches()`; an index outside [0, touchCount())
  /// gives an empty `Touch` (finger id -1, phase `Canceled`).
  [[nodiscard]] Touch GetTouch(int index) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return _touches; }

  /// Mouse button b: 0 left, 1 right, 2 middle; other numbers read false.
  [[nodiscard]] bool GetMouseButtonDown(int button) const;
  [[nodiscard]] bool GetMouseButton(int button) const;
  [[nodiscard]] bool GetMouseButtonUp(int button) const;
  /// Screen pixels, origin bottom-left; (0, 0) until the mouse first moves.
  [[nodiscard]] Vector2 mousePosition() const { return _mousePosition; }

  [[nodiscard]] bool GetKeyDown(KeyCode key) const;
  [[nodiscard]] bool GetKey(KeyCode key) const;
  [[nodiscard]] bool GetKeyUp(KeyCode key) const;
  /// Buttons by name from the table of `InputButtonKeys`; an unknown name
  /// reads false.
  [[nodiscard]] bool GetButtonDown(std::string_view name) const;
  [[nodiscard]] bool GetButton(std::string_view name) const;
  [[nodiscard]] bool GetButtonUp(std::string_view name) const;
  /// True when a key or a mouse button went down this frame.
  [[nodiscard]] bool anyKeyDown() const;
  /// Makes every key and mouse-button query read false until the next
  /// `Sample`; held keys and buttons read held again from then on. Touches
  /// and the mouse position are untouched.
  void ResetInputAxes() { _reset = true; }

  [[nodiscard]] Vector2Int screenSize() const { return _screenSize; }
  void SetScreenSize(Vector2Int size) { _screenSize = size; }

  /// Logs `message` + `name` at error level the first time this world asks
  /// for that unknown key or button name; later asks stay silent. Each world
  /// keeps its own list, so a new world (a test, a new run) reports again.
  void ReportUnknownOnce(std::string_view message, std::string_view name);

 private:
  struct Switch {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct Finger {
    std::int64_t systemId = 0;
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 lastPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
  };

  /// Whether the event would take its finger, button or key down or up now.
  [[nodiscard]] bool ChangesState(const InputEvent& e);
  void Apply(const InputEvent& e);
  static void Flip(Switch& s, bool down);
  /// The finger with that system id that is down (not ended this frame).
  [[nodiscard]] Finger* FindFinger(std::int64_t systemId);
  [[nodiscard]] int FreeFingerId() const;
  template <size_t N>
  [[nodiscard]] static Switch* MutableSwitch(std::array<Switch, N>& table, int index);
  /// None after `ResetInputAxes` or for an index outside the table.
  template <size_t N>
  [[nodiscard]] const Switch* ReadSwitch(const std::array<Switch, N>& table, int index) const;

  std::unique_ptr<InputSource> _source;
  int _frameIndex = 0;
  std::vector<InputEvent> _heldBack;
  std::vector<Finger> _fingers;
  std::vector<Touch> _touches;
  std::array<Switch, 3> _mouse{};
  std::array<Switch, kKeyCodeCount> _keys{};
  Vector2 _mousePosition{0, 0};
  Vector2Int _screenSize{1280, 720};
  bool _reset = false;
  std::set<std::string, std::less<>> _reportedUnknown;
};

}  // namespace engine
