#pragma once
// The executable's commands; each takes its own arguments with argv[0] the command name.

namespace hantu {

int runPlay(int argc, char** argv);        // Play.cpp
int runScreenshot(int argc, char** argv);  // Play.cpp
int runSim(int argc, char** argv);         // Sim.cpp
int runSoak(int argc, char** argv);        // Soak.cpp
int runValidate(int argc, char** argv);    // Validate.cpp

}  // namespace hantu
