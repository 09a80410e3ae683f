/*
 * Opens an SDL window with an OpenGL context, passes SDL's events to the world's input and paces
 * frames. open() builds the object step by step, and a return before the end leaves the destructor
 * to release what was made so far. A window count shared by all instances decides when SDL's video
 * subsystem starts and stops. open() sets the drawable size here and in Screen, and pumpEvents()
 * updates both.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"

namespace hantu {
namespace {
int gOpenWindows = 0;
}

bool Window::displayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
  if (gOpenWindows == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes while it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Without high-DPI drawables, pointer events and drawn pixels share one scale.
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable && !options.hidden) flags |= SDL_WINDOW_RESIZABLE;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    // The count is not raised yet and the destructor skips a null window_, so the subsystem has to
    // be stopped here unless another window uses it.
    if (gOpenWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  ++gOpenWindows;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // epoxy asks the current context, so this must follow SDL_GL_MakeCurrent. It gives 3.2 as 32,
  // which / 10 and % 10 split into 3 and 2 for the message.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
            " is too old; 3.3 is needed";
    return nullptr;
  }
  // Stays false when the driver refuses the swap interval, so present() then does the pacing
  // itself.
  w->vsync_ = options.vsync && !options.hidden && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  w->hidden_ = options.hidden;
  SDL_GL_GetDrawableSize(w->window_, &w->width_, &w->height_);
  if (w->width_ <= 0 || w->height_ <= 0) {
    w->width_ = options.width;
    w->height_ = options.height;
  }
  Screen::setSize(w->width_, w->height_);
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    if (--gOpenWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Screen::resetToDefault();
}

bool Window::pumpEvents(World& world) {
  InputSystem& input = world.need<InputSystem>();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      // A minimised window reports nothing useful; keep the last size.
      if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
        Screen::setSize(w, h);
      }
    }
    input.handleSdlEvent(e);
  }
  return open;
}

void Window::present(int targetFrameRate) {
  if (!hidden_) SDL_GL_SwapWindow(window_);
  if (targetFrameRate > 0 && !vsync_) {
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 frame = freq / static_cast<Uint64>(targetFrameRate);
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0 && now - lastPresent_ < frame) {
      // With 1,000,000,000 ticks a second and a target of 60, a frame is 16,666,666 ticks; after
      // 10,000,000 of them 6,666,666 remain, which rounds down to a 6 ms wait.
      Uint64 waitMs = (frame - (now - lastPresent_)) * 1000 / freq;
      if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
      // Read again so that the next frame is measured from the end of the wait, not from its
      // start.
      now = SDL_GetPerformanceCounter();
    }
    lastPresent_ = now;
  }
}

}  // namespace hantu
