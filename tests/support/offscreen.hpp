#pragma once
/// The offscreen display that render tests share: opened once per test
/// program (headless, Mesa's software rasteriser) and resized per test.
/// Header-only: the test programs compile only test_main.cpp from here.
/// `TUMBO_REQUIRE_GL(w, h)` skips the test, with the reason, when no GL
/// context can be made here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/display.hpp"
#include "engine/render/screen.hpp"

namespace support {

inline engine::Display* OffscreenDisplay(int width, int height, std::string& reason) {
  // Never closed: closing unloads Mesa's driver, whose leftovers the leak
  // checker would then report as leaks of an unknown module.
  static engine::Display* display = nullptr;
  static std::string failure;
  if (!failure.empty()) {
    reason = failure;
    return nullptr;
  }
  if (display == nullptr) {
    auto opened = std::make_unique<engine::Display>();
    if (!opened->Open({.width = width, .height = height, .headless = true})) {
      failure = opened->error();
      reason = failure;
      return nullptr;
    }
    display = opened.release();
  }
  if (display->width() != width || display->height() != height) display->Resize(width, height);
  // Tests of camera math set the screen's size without a display.
  engine::Screen::SetSize(width, height);
  display->BeginFrame();
  display->graphics().ResetStats();
  return display;
}

inline bool PixelIs(const engine::Bitmap& image, int x, int y, engine::Color32 c, int tolerance = 2) {
  const engine::Color32 p = image.GetPixel(x, y);
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
         std::abs(p.b - c.b) <= tolerance && std::abs(p.a - c.a) <= tolerance;
}

inline int CountPixels(const engine::Bitmap& image, engine::Color32 c, int tolerance = 2) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += PixelIs(image, x, y, c, tolerance) ? 1 : 0;
  }
  return n;
}

}  // namespace support

#define TUMBO_REQUIRE_GL(display, width, height)                                           \
  std::string tumbo_gl_reason_;                                                            \
  engine::Display* display = ::support::OffscreenDisplay(width, height, tumbo_gl_reason_); \
  if (display == nullptr) GTEST_SKIP() << "no GL context: " << tumbo_gl_reason_
