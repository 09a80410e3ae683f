// hantu: the game and its tools.
//   hantu                      play from the title menu (a window)
//   hantu play [SCENE | --scene NAME] [--verbose]  play a scene (--verbose: log lines on stderr too)
//   hantu screenshot SCENE OUT.png [--frames N] [--size WxH]
//   hantu sim SCENARIO.json [--data-dir DIR]
//   hantu validate [ASSETS_DIR]
//   hantu soak [--scene NAME] [--hours H] [--seed N]
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Commands.h"

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "play";
  // Each command sees its own arguments as argv[1..].
  int subArgc = argc > 1 ? argc - 1 : 1;
  char** subArgv = argc > 1 ? argv + 1 : argv;
  if (command == "play") return hantu::runPlay(subArgc, subArgv);
  if (command == "sim") return hantu::runSim(subArgc, subArgv);
  if (command == "validate") return hantu::runValidate(subArgc, subArgv);
  if (command == "soak") return hantu::runSoak(subArgc, subArgv);
  if (command == "screenshot") return hantu::runScreenshot(subArgc, subArgv);
  if (command == "--help" || command == "-h" || command == "help") {
    std::printf(
        "usage: hantu [play [SCENE] [--size WxH] [--data-dir DIR] [--verbose]]\n"
        "       hantu screenshot SCENE OUT.png [--frames N] [--size WxH]\n"
        "       hantu sim SCENARIO.json [--data-dir DIR]\n"
        "       hantu validate [ASSETS_DIR]\n"
        "       hantu soak [--scene NAME] [--hours H] [--seed N] [--dt SECONDS]\n");
    return 0;
  }
  if (command.size() > 0 && command[0] != '-') {
    // `hantu SCENE` plays that scene.
    return hantu::runPlay(argc, argv);
  }
  std::fprintf(stderr, "hantu: unknown command '%s' (try hantu --help)\n", command.c_str());
  return 2;
}
