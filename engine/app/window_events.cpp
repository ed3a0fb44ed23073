/*
 * Drains the SDL queue without waiting. A quit request does not stop the draining, so events
 * queued behind it are still delivered.
 */
#include "engine/app/window_events.hpp"

#include <SDL2/SDL.h>

#include "engine/input/sdl_input_source.hpp"
#include "engine/render/display.hpp"

namespace engine {

bool PumpWindowEvents(SdlInputSource* input, Display* display) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      if (display != nullptr) display->Resize(event.window.data1, event.window.data2);
      if (input != nullptr) {
        const Vector2Int size{event.window.data1, event.window.data2};
        input->SetSizes(size, size);
      }
    }
    // Resize events are passed on too, after `SetSizes`, so they are handled with the new size
    // set.
    if (input != nullptr) input->HandleEvent(event);
  }
  return open;
}

}  // namespace engine
