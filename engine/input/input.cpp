/*
 * Turns static calls into calls on the current world's `InputSystem`, which holds the input state;
 * the one object kept here is an empty touch list. Each query looks the system up afresh, so a
 * change of world takes effect with the next call. Queries by name pass a check first: a key name
 * becomes a `KeyCode` and goes on to the overload for codes, while a button name is checked
 * against the button table and handed on as a name.
 */
#include "engine/input/input.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input_button.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

/// Logs `message` + `name` once per world (see `InputSystem::ReportUnknownOnce`);
/// without a current world every ask is logged.
void ReportUnknownOnce(std::string_view message, std::string_view name) {
  if (InputSystem* s = Input::system()) {
    s->ReportUnknownOnce(message, name);
  } else {
    Log::Error(std::string(message) + std::string(name));
  }
}

std::optional<KeyCode> KeyNamed(std::string_view name) {
  const std::optional<KeyCode> key = KeyCodeFromName(name);
  if (!key) ReportUnknownOnce("Unknown key name: ", name);
  return key;
}

// The table gives each button one key, so an empty span can only mean that the name is not in it.
bool ButtonKnown(std::string_view name) {
  if (!InputButtonKeys(name).empty()) return true;
  ReportUnknownOnce("Input button is not set up: ", name);
  return false;
}

}  // namespace

InputSystem* Input::system() {
  const World* world = World::Current();
  return world ? world->GetSystem<InputSystem>() : nullptr;
}

int Input::touchCount() {
  const InputSystem* s = system();
  return s ? s->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
  const InputSystem* s = system();
  return s ? s->GetTouch(index) : Touch{};
}
const std::vector<Touch>& Input::touches() {
  // The function returns a reference, so the empty result must outlive the call; a local vector
  // would leave the caller with a dangling one.
  static const std::vector<Touch> none;
  const InputSystem* s = system();
  return s ? s->touches() : none;
}

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* s = system();
  return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
  const InputSystem* s = system();
  return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
  const InputSystem* s = system();
  return s && s->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
  const InputSystem* s = system();
  const Vector2 p = s ? s->mousePosition() : Vector2{0, 0};
  return {p.x, p.y, 0};
}

bool Input::GetKeyDown(KeyCode key) {
  const InputSystem* s = system();
  return s && s->GetKeyDown(key);
}
bool Input::GetKey(KeyCode key) {
  const InputSystem* s = system();
  return s && s->GetKey(key);
}
bool Input::GetKeyUp(KeyCode key) {
  const InputSystem* s = system();
  return s && s->GetKeyUp(key);
}
bool Input::GetKeyDown(std::string_view name) {
  // The name is resolved before any system is looked up, so an unknown name is reported even when
  // there is no world.
  const std::optional<KeyCode> key = KeyNamed(name);
  return key && GetKeyDown(*key);
}
bool Input::GetKey(std::string_view name) {
  const std::optional<KeyCode> key = KeyNamed(name);
  return key && GetKey(*key);
}
bool Input::GetKeyUp(std::string_view name) {
  const std::optional<KeyCode> key = KeyNamed(name);
  return key && GetKeyUp(*key);
}

bool Input::GetButtonDown(std::string_view name) {
  const InputSystem* s = system();
  // `ButtonKnown` stands first on purpose: with `s` in front, a missing system would end the test
  // early and a misspelt name would go unreported.
  return ButtonKnown(name) && s && s->GetButtonDown(name);
}
bool Input::GetButton(std::string_view name) {
  const InputSystem* s = system();
  return ButtonKnown(name) && s && s->GetButton(name);
}
bool Input::GetButtonUp(std::string_view name) {
  const InputSystem* s = system();
  return ButtonKnown(name) && s && s->GetButtonUp(name);
}

bool Input::anyKeyDown() {
  const InputSystem* s = system();
  return s && s->anyKeyDown();
}
void Input::ResetInputAxes() {
  if (InputSystem* s = system()) s->ResetInputAxes();
}

}  // namespace engine
