#pragma once
/// A recorded input timeline: for each frame index, the events that arrived
/// in that frame, in order. Built in code for tests, read from and written to
/// a JSON file so a windowed play can be replayed headless.
///
/// File format (version 1); every field not listed is an error:
///
///     {
///       "version": 1,                  // optional, 1
///       "screen": [1280, 720],         // optional: screen pixels before frame 0
///       "frames": [                    // ordered by "frame", each index once
///         { "frame": 0,                // frame index, 0 is the first sampled frame
///           "screen": [800, 600],      // optional: the screen is resized in this frame
///           "touches": [               // optional, in arrival order
///             { "finger": 7, "phase": "down", "position": [640, 360] },
///             { "finger": 7, "phase": "up" } ],
///           "mouse": [                 // optional, in arrival order
///             { "phase": "move", "position": [10, 20] },
///             { "phase": "down", "button": 0, "position": [10, 20] } ],
///           "keys": [ { "key": "space", "phase": "down" } ] } ] }  // optional
///
/// - Touch phases: "down", "move" (both need "position"), "up", "cancel"
///   ("position" optional: without it the finger keeps its last position).
///   "finger" is the system's finger id, any integer.
/// - Mouse phases: "move" (needs "position"), "down" and "up" (need "button":
///   0 left, 1 right, 2 middle; an optional "position" moves the mouse first).
/// - Key phases: "down", "up"; "key" is a name as `KeyCodeName` spells it.
/// - Touch and mouse entries may carry "synthesized": true (the system made
///   them up from the other device; the input system ignores them).
/// - Positions are screen pixels, origin bottom-left, y up; a replay scales
///   them to the replaying screen (`RecordingInputSource`).
/// - Within a frame the screen size comes first, then touches, mouse and keys.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input_event.hpp"

namespace engine {

class InputRecording {
 public:
  /// Reads a recording file. A missing file, malformed JSON or a value that
  /// breaks the format throws `ContentError` naming the file, the JSON pointer
  /// and the problem.
  [[nodiscard]] static InputRecording Load(const std::filesystem::path& file);
  /// Parses recording text; `fileName` names it in errors.
  [[nodiscard]] static InputRecording Parse(std::string_view text, const std::string& fileName);

  /// The recording as file text (version 1, two-space indent). Each frame's
  /// events are grouped by kind as the file lists them, keeping their order
  /// within a kind; the input system's state depends only on that order.
  [[nodiscard]] std::string ToJson() const;
  /// Writes the file through a temporary file beside it, renamed over it, so an
  /// interrupted write leaves the old file whole. Throws `Error` when the file
  /// cannot be written.
  void Save(const std::filesystem::path& file) const;

  /// Appends events to frame `frame` (0 or more), after those already there.
  InputRecording& Add(int frame, std::initializer_list<InputEvent> events);
  InputRecording& Add(int frame, const InputEvent& event);
  void SetScreen(std::optional<Vector2Int> size) { _screen = size; }

  [[nodiscard]] std::optional<Vector2Int> screen() const { return _screen; }
  /// The events of one frame; empty for a frame without any.
  [[nodiscard]] std::span<const InputEvent> EventsAt(int frame) const;
  /// Frames that have events, by index.
  [[nodiscard]] const std::map<int, std::vector<InputEvent>>& frames() const { return _frames; }
  /// One past the last frame with events; 0 when empty.
  [[nodiscard]] int frameCount() const { return _frames.empty() ? 0 : _frames.rbegin()->first + 1; }

  friend bool operator==(const InputRecording&, const InputRecording&) = default;

 private:
  std::optional<Vector2Int> _screen;
  std::map<int, std::vector<InputEvent>> _frames;
};

}  // namespace engine
