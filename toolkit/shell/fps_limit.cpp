/*
 * Turns the chosen enumerator into a frame rate and applies it once, from Init.
 */
#include "toolkit/shell/fps_limit.hpp"

#include "engine/app/application.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

TUMBO_COMPONENT(Oskavel::TumboKruffel::FPSLimit, "Oskavel.TumboKruffel.FPSLimit");

namespace Oskavel::TumboKruffel {

int FPSLimit::FramesPerSecond(EFPS fps) {
  switch (fps) {
    case EFPS::Target_20:
      return 20;
    case EFPS::Target_30:
      return 30;
    case EFPS::Target_40:
      return 40;
    case EFPS::Target_60:
      return 60;
  }
  // Reached only by a value that matches no enumerator, such as a cast integer.
  return 60;
}

void FPSLimit::Init() {
  // Keeps the topmost ancestor, so this object may sit anywhere in its hierarchy.
  engine::DontDestroyOnLoad(transform().root().gameObject());
  engine::Application::SetVSyncCount(0);
  engine::Application::SetTargetFrameRate(FramesPerSecond(targetFps));
}

}  // namespace Oskavel::TumboKruffel
