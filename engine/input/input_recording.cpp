/*
 * Converts a recorded input timeline between JSON text and per-frame event lists. On the way in,
 * `Load` hands the file's bytes to `Parse`, which walks the frames and passes each entry to a
 * reader for its kind; these append to one event list per frame. They share a checker that carries
 * the JSON pointer of the current value, so the first bad value stops the load with its exact
 * place. On the way out, `ToJson` sorts each frame's events back into the per-kind lists that
 * `Parse` accepts, and `Save` puts that text on disk.
 */
#include "engine/input/input_recording.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/error.hpp"
#include "engine/input/key_code.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Written by `ToJson` and the only version `Parse` accepts; a file without the field is read as
// this version. The error text in `Parse` spells the number out, so the two change together.
constexpr int kVersion = 1;

/// Reads one file's JSON, throwing `ContentError` at the first value that
/// breaks the format.
class Reader {
 public:
  // Keeps a reference, so the file name must outlive the reader; in `Parse` it is the caller's
  // argument.
  explicit Reader(const std::string& file) : _file(file) {}

  // Never returns, which lets the checks below use the value straight after a failed test without
  // an else branch. An empty pointer means the whole document.
  [[noreturn]] void Fail(const std::string& pointer, const std::string& problem) const {
    throw ContentError(_file, pointer, problem);
  }

  // Quotes the offending value for an error message. Text over 40 bytes is cut to 37 plus "...",
  // so a huge array cannot flood the message.
  static std::string Got(const json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }

  // Rejects unknown fields as well as non-objects, so a misspelt optional field such as "postion"
  // is an error instead of being silently skipped.
  void Object(const json& v, const std::string& pointer,
              std::initializer_list<std::string_view> fields) const {
    if (!v.is_object()) Fail(pointer, "expected an object, got " + Got(v));
    for (const auto& [key, value] : v.items()) {
      bool known = false;
      for (std::string_view f : fields) known = known || key == f;
      if (!known) Fail(pointer + "/" + Escape(key), "unknown field");
    }
  }

  // Returns a reference into `object`, valid only while that JSON lives. The error points at the
  // enclosing object, since the absent field has no place of its own.
  const json& Required(const json& object, const std::string& pointer, const char* field) const {
    const auto it = object.find(field);
    if (it == object.end()) Fail(pointer, std::string("missing field \"") + field + "\"");
    return *it;
  }

  const json& Array(const json& v, const std::string& pointer) const {
    if (!v.is_array()) Fail(pointer, "expected an array, got " + Got(v));
    return v;
  }

  std::int64_t Integer(const json& v, const std::string& pointer) const {
    // The library holds non-negative integers as unsigned 64-bit. This test must come before the
    // conversion, or 9223372036854775808 would turn into a negative number.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
      Fail(pointer, "integer out of range: " + Got(v));
    }
    // A number written with a fraction or exponent, such as 1.0, is stored as floating point and
    // is refused here.
    if (!v.is_number_integer()) Fail(pointer, "expected an integer, got " + Got(v));
    return v.get<std::int64_t>();
  }

  std::string String(const json& v, const std::string& pointer) const {
    if (!v.is_string()) Fail(pointer, "expected a string, got " + Got(v));
    return v.get<std::string>();
  }

  bool Bool(const json& v, const std::string& pointer) const {
    if (!v.is_boolean()) Fail(pointer, "expected true or false, got " + Got(v));
    return v.get<bool>();
  }

  Vector2 Position(const json& v, const std::string& pointer) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fail(pointer, "expected [x, y] in pixels, got " + Got(v));
    }
    const Vector2 p{v[0].get<float>(), v[1].get<float>()};
    // JSON numbers are held as doubles; one such as 1e39 is finite there but becomes infinity as a
    // float, so finiteness is tested after the conversion.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) Fail(pointer, "position out of range: " + Got(v));
    return p;
  }

  Vector2Int Screen(const json& v, const std::string& pointer) const {
    const bool ints = v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer();
    // `ints` is tested first because the element reads need a two-element integer array. An
    // unsigned value past the signed range converts to a negative one and falls to the `<= 0`
    // test. The upper limit keeps the later conversion to int exact.
    if (!ints || v[0].get<std::int64_t>() <= 0 || v[1].get<std::int64_t>() <= 0 ||
        v[0].get<std::int64_t>() > 1 << 16 || v[1].get<std::int64_t>() > 1 << 16) {
      Fail(pointer, "expected [width, height], two whole numbers of pixels from 1 to 65536, got " + Got(v));
    }
    return {v[0].get<int>(), v[1].get<int>()};
  }

  // Escapes a key for use in a JSON pointer, where "/" separates levels: "a/b" becomes "a~1b".
  // Going character by character keeps the "~" it adds from being escaped again.
  static std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }

 private:
  const std::string& _file;
};

void ReadTouch(const Reader& r, const json& t, const std::string& at, std::vector<InputEvent>& out) {
  r.Object(t, at, {"finger", "phase", "position", "synthesized"});
  const std::int64_t finger = r.Integer(r.Required(t, at, "finger"), at + "/finger");
  const std::string phase = r.String(r.Required(t, at, "phase"), at + "/phase");
  InputEvent e{.finger = finger};
  if (phase == "down")
    e.type = InputEventType::TouchDown;
  else if (phase == "move")
    e.type = InputEventType::TouchMove;
  else if (phase == "up")
    e.type = InputEventType::TouchUp;
  else if (phase == "cancel")
    e.type = InputEventType::TouchCancel;
  else
    r.Fail(at + "/phase", "unknown touch phase \"" + phase + "\" (expected down, move, up or cancel)");
  const bool needsPosition = e.type == InputEventType::TouchDown || e.type == InputEventType::TouchMove;
  // Only an up or a cancel may lack a position. `hasPosition` is then false and `position` stays
  // (0, 0), which is a filler and not a place on the screen.
  e.hasPosition = t.contains("position");
  if (needsPosition && !e.hasPosition) r.Fail(at, "missing field \"position\"");
  if (e.hasPosition) e.position = r.Position(t["position"], at + "/position");
  if (t.contains("synthesized")) e.synthesized = r.Bool(t["synthesized"], at + "/synthesized");
  out.push_back(e);
}

void ReadMouse(const Reader& r, const json& m, const std::string& at, std::vector<InputEvent>& out) {
  r.Object(m, at, {"phase", "button", "position", "synthesized"});
  const std::string phase = r.String(r.Required(m, at, "phase"), at + "/phase");
  const bool synthesized = m.contains("synthesized") && r.Bool(m["synthesized"], at + "/synthesized");
  if (phase == "move") {
    InputEvent e = InputEvent::MouseMove(r.Position(r.Required(m, at, "position"), at + "/position"));
    if (m.contains("button")) r.Fail(at + "/button", "a mouse move takes no button");
    e.synthesized = synthesized;
    out.push_back(e);
    return;
  }
  if (phase != "down" && phase != "up") {
    r.Fail(at + "/phase", "unknown mouse phase \"" + phase + "\" (expected move, down or up)");
  }
  const std::int64_t button = r.Integer(r.Required(m, at, "button"), at + "/button");
  // Checked while still 64-bit; narrowing to int first could map a huge number onto a valid
  // button.
  if (button < 0 || button > 2) {
    r.Fail(at + "/button", "expected a mouse button 0, 1 or 2, got " + std::to_string(button));
  }
  // One entry can give two events: a "down" with button 0 at [10, 20] appends a move to (10, 20),
  // then the down. The move goes first so the press happens at the new place, and it carries the
  // same `synthesized` mark so that both are ignored or neither is.
  if (m.contains("position")) {
    InputEvent move = InputEvent::MouseMove(r.Position(m["position"], at + "/position"));
    move.synthesized = synthesized;
    out.push_back(move);
  }
  InputEvent e = phase == "down" ? InputEvent::MouseDown(int(button)) : InputEvent::MouseUp(int(button));
  e.synthesized = synthesized;
  out.push_back(e);
}

void ReadKey(const Reader& r, const json& k, const std::string& at, std::vector<InputEvent>& out) {
  r.Object(k, at, {"key", "phase"});
  const std::string name = r.String(r.Required(k, at, "key"), at + "/key");
  // "none" has no key here, so it is refused like any unknown name.
  const std::optional<KeyCode> key = KeyCodeFromName(name);
  if (!key) r.Fail(at + "/key", "unknown key \"" + name + "\"");
  const std::string phase = r.String(r.Required(k, at, "phase"), at + "/phase");
  if (phase == "down")
    out.push_back(InputEvent::KeyDown(*key));
  else if (phase == "up")
    out.push_back(InputEvent::KeyUp(*key));
  else
    r.Fail(at + "/phase", "unknown key phase \"" + phase + "\" (expected down or up)");
}

/// "line L, column C (byte B)" of the 1-based byte offset `byte` that the
/// JSON parser names (the byte it stopped at; one past the end for a text cut
/// short).
std::string TextPlace(std::string_view text, size_t byte) {
  const size_t before = std::min(byte > 0 ? byte - 1 : 0, text.size());
  const std::string_view head = text.substr(0, before);
  const size_t line = 1 + size_t(std::count(head.begin(), head.end(), '\n'));
  const size_t lineStart = head.rfind('\n') == std::string_view::npos ? 0 : head.rfind('\n') + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(before - lineStart + 1) + " (byte " +
         std::to_string(byte) + ")";
}

/// Floats written as their shortest decimal form, so 0.1f reads "0.1".
json Number(float v) {
  // Widening 0.1f directly to the double that JSON stores would print 0.10000000149011612. Going
  // through the float's shortest digits gives the double 0.1 instead. The string copy supplies the
  // terminating zero that `strtod` needs and `to_chars` does not write.
  char buffer[32] = {};
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return json(std::strtod(std::string(buffer, result.ptr).c_str(), nullptr));
}

json Position(Vector2 p) { return json::array({Number(p.x), Number(p.y)}); }

std::string_view TouchPhaseName(InputEventType type) {
  switch (type) {
    case InputEventType::TouchDown:
      return "down";
    case InputEventType::TouchMove:
      return "move";
    case InputEventType::TouchUp:
      return "up";
    // `ToJson` calls this for the four touch types only, so the default stands for `TouchCancel`.
    default:
      return "cancel";
  }
}

}  // namespace

InputRecording InputRecording::Load(const std::filesystem::path& file) {
  // Binary mode keeps line endings as they are, so byte offsets in parse errors match the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "", "cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

InputRecording InputRecording::Parse(std::string_view text, const std::string& fileName) {
  const Reader r(fileName);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    r.Fail("", "not valid JSON at " + TextPlace(text, e.byte));
  }
  r.Object(root, "", {"version", "screen", "frames"});
  if (root.contains("version") && r.Integer(root["version"], "/version") != kVersion) {
    r.Fail("/version", "unsupported version " + Reader::Got(root["version"]) + " (expected 1)");
  }
  InputRecording recording;
  if (root.contains("screen")) recording._screen = r.Screen(root["screen"], "/screen");

  const json& frames = r.Array(r.Required(root, "", "frames"), "/frames");
  // Starting at -1 lets frame 0 come first. Each index must exceed the one before, so a repeated
  // frame is refused too: 5 after 5 fails, while gaps such as 5 then 9 are fine.
  std::int64_t previous = -1;
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string at = "/frames/" + std::to_string(i);
    const json& f = frames[i];
    r.Object(f, at, {"frame", "screen", "touches", "mouse", "keys"});
    const std::int64_t index = r.Integer(r.Required(f, at, "frame"), at + "/frame");
    if (index < 0 || index > std::numeric_limits<int>::max()) {
      r.Fail(at + "/frame", "expected a frame index from 0 to " +
                                std::to_string(std::numeric_limits<int>::max()) + ", got " +
                                std::to_string(index));
    }
    if (index <= previous) {
      r.Fail(at + "/frame", "frames must be in increasing order: " + std::to_string(index) + " after " +
                                std::to_string(previous));
    }
    previous = index;
    std::vector<InputEvent> events;
    if (f.contains("screen")) events.push_back(InputEvent::ScreenSize(r.Screen(f["screen"], at + "/screen")));
    // Reads one optional list through the given entry reader, extending the pointer to forms like
    // "/frames/3/touches/0". The order of the three calls below, after the screen size, fixes the
    // order of events within the frame.
    const auto each = [&](const char* field, auto read) {
      if (!f.contains(field)) return;
      const std::string list = at + "/" + field;
      const json& entries = r.Array(f[field], list);
      for (size_t j = 0; j < entries.size(); ++j) read(r, entries[j], list + "/" + std::to_string(j), events);
    };
    each("touches", ReadTouch);
    each("mouse", ReadMouse);
    each("keys", ReadKey);
    // A frame entry without events is checked but not stored, so it does not count towards
    // `frameCount`.
    if (!events.empty()) recording._frames[int(index)] = std::move(events);
  }
  return recording;
}

std::string InputRecording::ToJson() const {
  // A braced list whose elements are all pairs starting with a string becomes a JSON object; a
  // list of plain numbers, like the screen size below, becomes an array.
  json root = {{"version", kVersion}};
  if (_screen) root["screen"] = {_screen->x, _screen->y};
  json frames = json::array();
  // The map iterates by ascending index, which gives the increasing frame order that `Parse`
  // demands.
  for (const auto& [index, events] : _frames) {
    json frame = {{"frame", index}};
    json touches = json::array();
    json mouse = json::array();
    json keys = json::array();
    for (const InputEvent& e : events) {
      switch (e.type) {
        case InputEventType::ScreenSize:
          // A frame has a single screen field, so a later resize in the same frame replaces an
          // earlier one.
          frame["screen"] = {e.screenSize.x, e.screenSize.y};
          break;
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
          json t = {{"finger", e.finger}, {"phase", TouchPhaseName(e.type)}};
          if (e.hasPosition) t["position"] = Position(e.position);
          // Written only when true, because the readers take a missing field as false.
          if (e.synthesized) t["synthesized"] = true;
          touches.push_back(std::move(t));
          break;
        }
        case InputEventType::MouseMove:
        case InputEventType::MouseDown:
        case InputEventType::MouseUp: {
          json m = {{"phase", e.type == InputEventType::MouseMove   ? "move"
                              : e.type == InputEventType::MouseDown ? "down"
                                                                    : "up"}};
          // A move is always its own entry, so a press read with a position is written as a move
          // followed by a down, which loads as the same two events.
          if (e.type == InputEventType::MouseMove)
            m["position"] = Position(e.position);
          else
            m["button"] = e.button;
          if (e.synthesized) m["synthesized"] = true;
          mouse.push_back(std::move(m));
          break;
        }
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
          keys.push_back(
              {{"key", KeyCodeName(e.key)}, {"phase", e.type == InputEventType::KeyDown ? "down" : "up"}});
          break;
      }
    }
    if (!touches.empty()) frame["touches"] = std::move(touches);
    if (!mouse.empty()) frame["mouse"] = std::move(mouse);
    if (!keys.empty()) frame["keys"] = std::move(keys);
    frames.push_back(std::move(frame));
  }
  root["frames"] = std::move(frames);
  return root.dump(2) + "\n";
}

void InputRecording::Save(const std::filesystem::path& file) const {
  std::filesystem::path temporary = file;
  // Appends to the name itself: "run.json" becomes "run.json.tmp". Staying in the same directory
  // lets the rename replace the target without copying.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ToJson();
    // Pushes buffered bytes out before the check, so a write failure such as a full disk shows in
    // the stream state. The enclosing block then closes the file before it is renamed.
    out.flush();
    if (!out) throw Error("Cannot write the input recording " + temporary.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    // Takes the error code so that a failed clean-up does not throw in place of the error below.
    std::filesystem::remove(temporary, error);
    throw Error("Cannot write the input recording " + file.string());
  }
}

InputRecording& InputRecording::Add(int frame, std::initializer_list<InputEvent> events) {
  // An empty list adds nothing, not even an empty frame.
  for (const InputEvent& e : events) Add(frame, e);
  return *this;
}

InputRecording& InputRecording::Add(int frame, const InputEvent& event) {
  assert(frame >= 0 && "a recording's frames start at 0");
  _frames[frame].push_back(event);
  return *this;
}

// The span views the stored events without copying; adding to the same frame or destroying the
// recording can invalidate it. The lookup uses `find`, so asking for a frame never creates one.
std::span<const InputEvent> InputRecording::EventsAt(int frame) const {
  const auto it = _frames.find(frame);
  return it == _frames.end() ? std::span<const InputEvent>{} : std::span<const InputEvent>(it->second);
}

}  // namespace engine
