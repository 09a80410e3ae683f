#pragma once
// The SDL window with its OpenGL 3.3 core context. Only play and screenshot open one; the
// headless runner never does.
#include <memory>
#include <string>

struct SDL_Window;

namespace hantu {

class World;

class Window {
 public:
  struct Options {
    std::string title = "Hantu";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // offscreen rendering (screenshots, tests)
    bool resizable = true;
    bool vsync = true;
  };

  // nullptr when no window can be opened; `error` then says why in one line.
  static std::unique_ptr<Window> open(const Options& options, std::string& error);
  // Whether a display is likely reachable: a display variable, or the offscreen driver.
  static bool displayAvailable();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }
  bool hidden() const { return hidden_; }

  // Hands SDL's events to the input subsystem of the world, keeps the screen size current
  // and reports false once the player closed the window.
  bool pumpEvents(World& world);
  // Shows the frame and waits out the rest of it when the world asks for a frame rate that
  // vsync does not already give.
  void present(int targetFrameRate);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool hidden_ = false;
  bool vsync_ = false;
  unsigned long long lastPresent_ = 0;
};

}  // namespace hantu
