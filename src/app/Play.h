#pragma once
// hantu play [SCENE] [--size WxH] [--frames N] [--assets DIR] [--data-dir DIR]
//   opens a window and plays a scene ("Game" by default); without a display it says so and
//   writes a screenshot instead.
// hantu screenshot SCENE OUT.png [--frames N] [--size WxH] [--assets DIR]
//   renders the scene offscreen for N frames of 1/60 s and writes the last one as a PNG.

namespace hantu {

int runPlay(int argc, char** argv);
int runScreenshot(int argc, char** argv);

}  // namespace hantu
