# Read by ctest before it runs the tests of this folder and the folders below it.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
