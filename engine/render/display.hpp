#pragma once
/// `Display`: the window or the offscreen target that frames are drawn into.
/// It owns the SDL window, the GL 3.3 core context and a framebuffer object
/// of the chosen size; every frame is drawn into that framebuffer, so a
/// windowed and a headless run draw the same pixels. Headless, it uses SDL's
/// "offscreen" video driver with EGL on Mesa's software rasteriser.
///
/// One display is open at a time per process. Opening sets `Screen`'s size.
///
///   engine::Display display;
///   if (!display.Open({.width = 640, .height = 360, .headless = true})) log(display.error());
///   ... world.Frame(dt) draws into it ...
///   display.SaveFrame("out/frame_0001.png");
///   display.Present();

#include <filesystem>
#include <string>

#include "engine/render/bitmap.hpp"
#include "engine/render/graphics.hpp"

namespace engine {

struct DisplayOptions {
  /// Size of the drawing target in pixels.
  int width = 800;
  int height = 600;
  /// Draw offscreen, without a window.
  bool headless = false;
  /// When a window cannot be opened (no display server), open headless.
  bool fallbackToHeadless = true;
  std::string title = "tumbo";
};

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// The open display, or null.
  [[nodiscard]] static Display* current();

  /// Opens the window or the offscreen target. Returns false, with the
  /// reason in `error()`, when no GL 3.3 context can be made or another
  /// display is open.
  [[nodiscard]] bool Open(const DisplayOptions& options);
  /// Destroys the context; every GPU copy of a mesh or texture is dropped
  /// and made again by the next display. Closing a closed display does
  /// nothing.
  void Close();

  [[nodiscard]] bool isOpen() const { return _open; }
  [[nodiscard]] bool headless() const { return _headless; }
  [[nodiscard]] int width() const { return _width; }
  [[nodiscard]] int height() const { return _height; }
  [[nodiscard]] const std::string& error() const { return _error; }
  [[nodiscard]] Graphics& graphics() { return *_graphics; }

  /// Changes the target size (and the window's) and `Screen`'s.
  void Resize(int width, int height);
  /// Makes the framebuffer the drawing target; the renderer calls this at
  /// the start of each frame.
  void BeginFrame();
  /// Shows the frame in the window (nothing headless), first applying a
  /// change of `Application::vSyncCount`. Pumps no events: input does that.
  void Present();
  /// The current frame's pixels, bottom row first.
  [[nodiscard]] Bitmap ReadPixels() const;
  /// Writes the current frame as a PNG; raises an `Error` naming the path
  /// when the file cannot be written.
  void SaveFrame(const std::filesystem::path& path) const;

 private:
  bool CreateTarget();
  void DestroyTarget();

  bool _open = false;
  bool _headless = false;
  int _width = 0;
  int _height = 0;
  std::string _error;
  void* _window = nullptr;
  void* _context = nullptr;
  int _swapInterval = 0;
  uint32_t _framebuffer = 0;
  uint32_t _colorBuffer = 0;
  uint32_t _depthBuffer = 0;
  Graphics* _graphics = nullptr;
};

}  // namespace engine
