#pragma once
// Turns input-system states into short lines that tests compare, one line per
// frame: touches as "f<id> <phase> x,y", then mouse buttons and keys that are
// down, held or up, then the mouse position when it is not at the origin.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"

namespace engine::testing {

inline const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

inline std::string Describe(const InputSystem& input) {
  std::vector<std::string> parts;
  const auto point = [](Vector2 p) {
    std::ostringstream s;
    s << p.x << "," << p.y;
    return s.str();
  };
  for (const Touch& t : input.touches()) {
    parts.push_back("f" + std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " " + point(t.position));
  }
  const auto state = [&parts](const std::string& name, bool down, bool held, bool up) {
    if (down)
      parts.push_back(name + " down");
    else if (up)
      parts.push_back(name + " up");
    else if (held)
      parts.push_back(name + " held");
  };
  for (int b = 0; b < 3; ++b) {
    state("m" + std::to_string(b), input.GetMouseButtonDown(b), input.GetMouseButton(b),
          input.GetMouseButtonUp(b));
  }
  for (int k = 1; k < kKeyCodeCount; ++k) {
    const KeyCode key = static_cast<KeyCode>(k);
    state(std::string(KeyCodeName(key)), input.GetKeyDown(key), input.GetKey(key), input.GetKeyUp(key));
  }
  if (input.mousePosition() != Vector2{0, 0}) parts.push_back("at " + point(input.mousePosition()));
  std::string line;
  for (const std::string& p : parts) line += (line.empty() ? "" : "; ") + p;
  return line;
}

/// Plays `recording` for `frames` frames in a fresh input system.
inline std::vector<std::string> Replay(const InputRecording& recording, int frames) {
  InputSystem input;
  input.SetSource(std::make_unique<RecordingInputSource>(recording));
  std::vector<std::string> lines;
  for (int i = 0; i < frames; ++i) {
    input.Sample();
    lines.push_back(Describe(input));
  }
  return lines;
}

}  // namespace engine::testing
