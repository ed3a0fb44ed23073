/*
 * Opens one SDL window, hidden when headless, with a GL 3.3 core context, and gives the renderer a
 * framebuffer object of a chosen size to draw into. Opening builds in a fixed order: SDL video,
 * window, context, context id, graphics device, framebuffer. Closing takes these down while the
 * context is current, because GL names can only be deleted there. Drawing goes to the framebuffer
 * object; presenting copies it to the window and then binds it again for the next frame. A
 * process-wide pointer admits one open display.
 */
#include "engine/render/display.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/app/application.hpp"
#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

// Set as the last part of a successful `Open` and cleared by that display's `Close`; it does not
// own the display.
Display* g_display = nullptr;

// Either both handles are set, or both are null and `error` holds the reason, so callers need to
// test only the window.
struct Created {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
};

// A failure undoes its own SDL video start, so `Open` can call this a second time with `headless`
// true.
Created CreateWindowAndContext(const DisplayOptions& o, bool headless) {
  Created c;
  // Headless overrides SDL_VIDEODRIVER; a window honours it.
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // The final 0 keeps a value that the environment already holds.
  if (headless) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    c.error = std::string("cannot start SDL video: ") + SDL_GetError();
    return c;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  c.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                              o.height, flags);
  if (c.window == nullptr) {
    c.error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return c;
  }
  c.context = SDL_GL_CreateContext(c.window);
  // epoxy gives the version as ten times the major number plus the minor: 3.3 is 33, and a 3.2
  // context, 32, is turned down.
  if (c.context == nullptr || epoxy_gl_version() < 33) {
    c.error = std::string("cannot make a GL 3.3 core context: ") + SDL_GetError();
    if (c.context != nullptr) SDL_GL_DeleteContext(c.context);
    SDL_DestroyWindow(c.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    c = Created{nullptr, nullptr, c.error};
  }
  return c;
}

}  // namespace

Display::~Display() { Close(); }

Display* Display::current() { return g_display; }

bool Display::Open(const DisplayOptions& options) {
  // Closing itself first clears `g_display`, so the next test refuses only when a different
  // display is open.
  if (_open) Close();
  if (g_display != nullptr) {
    _error = "another display is open";
    return false;
  }
  // Sizes below 1 are raised, so a request for 0 by -5 makes a 1 by 1 target.
  _width = std::max(options.width, 1);
  _height = std::max(options.height, 1);
  DisplayOptions sized = options;
  sized.width = _width;
  sized.height = _height;
  Created made = CreateWindowAndContext(sized, options.headless);
  _headless = options.headless;
  if (made.window == nullptr && !options.headless && options.fallbackToHeadless) {
    Log::Info("No window (" + made.error + "); drawing offscreen");
    made = CreateWindowAndContext(sized, true);
    _headless = true;
  }
  if (made.window == nullptr) {
    _error = made.error;
    return false;
  }
  _window = made.window;
  _context = made.context;
  _swapInterval = Application::vSyncCount();
  SDL_GL_SetSwapInterval(_swapInterval);
  // Starts a new context id before the device exists, so GPU names made from here on are stamped
  // with it.
  detail::BeginContext();
  try {
    _graphics = new Graphics();
  } catch (const Error& e) {
    _error = e.what();
    detail::EndContext();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _window = _context = nullptr;
    return false;
  }
  if (!CreateTarget()) {
    // `Close` goes by `_window`, not `_open`, so it also takes down this half-opened state.
    Close();
    _error = "cannot make the framebuffer";
    return false;
  }
  _open = true;
  g_display = this;
  Screen::SetSize(_width, _height);
  BeginFrame();
  return true;
}

void Display::Close() {
  if (_window == nullptr) return;
  // GL deletions act on the current context, so this one is made current before anything is
  // released.
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
  delete _graphics;
  _graphics = nullptr;
  DestroyTarget();
  // Ends the id only after the device is gone: mesh and texture names are deleted only while their
  // id matches the live one.
  detail::EndContext();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  _window = _context = nullptr;
  _open = false;
  if (g_display == this) g_display = nullptr;
}

// Leaves the new framebuffer bound and returns whether GL finds it complete.
bool Display::CreateTarget() {
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glGenRenderbuffers(1, &_colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  glGenRenderbuffers(1, &_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _width, _height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Display::DestroyTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (_framebuffer != 0) glDeleteFramebuffers(1, &_framebuffer);
  if (_colorBuffer != 0) glDeleteRenderbuffers(1, &_colorBuffer);
  if (_depthBuffer != 0) glDeleteRenderbuffers(1, &_depthBuffer);
  // Zeroed names turn a second call into a no-op and let `CreateTarget` start afresh.
  _framebuffer = _colorBuffer = _depthBuffer = 0;
}

// The buffers are replaced, not stretched, so the picture drawn so far is lost.
void Display::Resize(int width, int height) {
  if (!_open) return;
  _width = std::max(width, 1);
  _height = std::max(height, 1);
  DestroyTarget();
  CreateTarget();
  SDL_SetWindowSize(static_cast<SDL_Window*>(_window), _width, _height);
  Screen::SetSize(_width, _height);
  BeginFrame();
}

void Display::BeginFrame() {
  if (!_open && _window == nullptr) return;
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _width, _height);
}

void Display::Present() {
  if (!_open) return;
  if (!_headless) {
    int drawableW = 0;
    int drawableH = 0;
    // The interval is compared on each present, so a changed setting takes effect without
    // reopening.
    if (Application::vSyncCount() != _swapInterval) {
      _swapInterval = Application::vSyncCount();
      SDL_GL_SetSwapInterval(_swapInterval);
    }
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &drawableW, &drawableH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The drawable can differ from the target, as on high-density screens: a 640 by 360 frame is
    // scaled to fill 1280 by 720.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, drawableW, drawableH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
  }
  // The copy left the window's framebuffer as the drawing target; without this, later drawing
  // would miss the framebuffer object.
  BeginFrame();
}

Bitmap Display::ReadPixels() const {
  Bitmap image(_width, _height);
  if (!_open) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  // Rows are packed without padding, `_width` times 4 bytes each.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
  return image;
}

void Display::SaveFrame(const std::filesystem::path& path) const { ReadPixels().SavePng(path); }

}  // namespace engine
