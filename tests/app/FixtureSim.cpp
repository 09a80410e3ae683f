// `hantu sim` with the runner's test components linked in, for the scenario files under
// tests/scenarios/runner/.
#include <cstdio>
#include <cstring>

#include "app/Sim.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "sim") != 0) {
    std::fprintf(stderr, "usage: %s sim SCENARIO.json [--data-dir DIR] [--assets DIR]\n", argv[0]);
    return 2;
  }
  return hantu::runSim(argc - 1, argv + 1);
}
