/*
 * Turns SDL events into the engine's input events and holds them in `_queue` until `Poll` hands
 * them over. `HandleEvent` converts each position as the event arrives, using the sizes stored at
 * that moment, so a resize affects only the positions handled after it. `SetSizes` puts its size
 * event in the same queue, which keeps a resize in order with the touches, mouse moves and keys
 * around it. SDL measures y downwards from the top and the engine upwards from the bottom, so both
 * position helpers flip y.
 */
#include "engine/input/sdl_input_source.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

KeyCode KeyFromSdl(SDL_Keycode sym) {
  // Letters, digits and function keys map by offset, which needs `KeyCode` to number each of these
  // runs without gaps in the same order as SDL: `SDLK_c` is `SDLK_a` + 2 and becomes `KeyCode::A`
  // + 2.
  if (sym >= SDLK_a && sym <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    // `HandleEvent` drops keys that map to `None`.
    default:
      return KeyCode::None;
  }
}

/// SDL numbers buttons 1 left, 2 middle, 3 right; the game uses 0 left,
/// 1 right, 2 middle.
int ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

Vector2 SdlTouchToScreen(Vector2 normalised, Vector2Int pixelSize) {
  // On a screen 800 pixels high, a finger at y 0.25 lands at (1 - 0.25) * 800 = 600.
  return {normalised.x * float(pixelSize.x), (1.0f - normalised.y) * float(pixelSize.y)};
}

Vector2 SdlWindowToScreen(Vector2Int windowPoint, Vector2Int windowSize, Vector2Int pixelSize) {
  // A window size of zero, or below, falls back to a scale of 1 instead of dividing by it.
  const float sx = windowSize.x > 0 ? float(pixelSize.x) / float(windowSize.x) : 1.0f;
  const float sy = windowSize.y > 0 ? float(pixelSize.y) / float(windowSize.y) : 1.0f;
  // The half moves the point from the corner of its window unit to the centre. With a 400x300
  // window on 800x600 pixels both scales are 2, so window point (0, 0) becomes (1, 599).
  return {(float(windowPoint.x) + 0.5f) * sx, float(pixelSize.y) - (float(windowPoint.y) + 0.5f) * sy};
}

SdlInputSource::SdlInputSource(Vector2Int windowSize, Vector2Int pixelSize)
    : _windowSize(windowSize), _pixelSize(pixelSize) {}

void SdlInputSource::SetSizes(Vector2Int windowSize, Vector2Int pixelSize) {
  _windowSize = windowSize;
  // The comparison must come before `_pixelSize` is overwritten. A change of window units alone
  // queues nothing, yet later mouse positions still convert with it.
  if (pixelSize != _pixelSize) _queue.push_back(InputEvent::ScreenSize(pixelSize));
  _pixelSize = pixelSize;
}

bool SdlInputSource::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      const Vector2 p = SdlTouchToScreen({f.x, f.y}, _pixelSize);
      InputEvent e = event.type == SDL_FINGERDOWN     ? InputEvent::TouchDown(f.fingerId, p)
                     : event.type == SDL_FINGERMOTION ? InputEvent::TouchMove(f.fingerId, p)
                                                      : InputEvent::TouchUp(f.fingerId, p);
      e.synthesized = f.touchId == SDL_MOUSE_TOUCHID;
      _queue.push_back(e);
      return true;
    }
    case SDL_MOUSEMOTION: {
      InputEvent e =
          InputEvent::MouseMove(SdlWindowToScreen({event.motion.x, event.motion.y}, _windowSize, _pixelSize));
      e.synthesized = event.motion.which == SDL_TOUCH_MOUSEID;
      _queue.push_back(e);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      const int button = ButtonFromSdl(b.button);
      // Returns before the move is queued, so a dropped button leaves no trace in the queue but
      // still counts as input.
      if (button < 0) return true;
      const bool synthesized = b.which == SDL_TOUCH_MOUSEID;
      // The press happens where the button event says, even if no motion came first.
      InputEvent move = InputEvent::MouseMove(SdlWindowToScreen({b.x, b.y}, _windowSize, _pixelSize));
      move.synthesized = synthesized;
      InputEvent press =
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(button) : InputEvent::MouseUp(button);
      press.synthesized = synthesized;
      // The move goes first so that the pointer is already in place when the press or release is
      // read.
      _queue.push_back(move);
      _queue.push_back(press);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyCode key = KeyFromSdl(event.key.keysym.sym);
      if (key == KeyCode::None || event.key.repeat != 0) return true;
      _queue.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const Vector2Int window{event.window.data1, event.window.data2};
        // Window units stand in for pixels when the window can't be found or reports an empty
        // drawable area.
        Vector2Int pixels = window;
        if (SDL_Window* w = SDL_GetWindowFromID(event.window.windowID)) {
          int width = 0;
          int height = 0;
          SDL_GL_GetDrawableSize(w, &width, &height);
          if (width > 0 && height > 0) pixels = {width, height};
        }
        SetSizes(window, pixels);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void SdlInputSource::Poll(int frameIndex, std::vector<InputEvent>& out) {
  // Appends, so events already in `out` stay ahead of these; clearing the queue afterwards
  // delivers each event once.
  out.insert(out.end(), _queue.begin(), _queue.end());
  _queue.clear();
}

}  // namespace engine
