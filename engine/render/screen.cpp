/*
 * Keeps one size for the whole process and clamps both sides to at least 1, so an aspect ratio
 * never divides by zero.
 */
#include "engine/render/screen.hpp"

#include <algorithm>

namespace engine {
namespace {
int g_width = 800;
int g_height = 600;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

}  // namespace engine
