#pragma once
// The services that live for the whole process rather than in a World (docs/architecture.md,
// "Process-wide state", says which and why). Each module that owns one registers how to put it
// back the way a fresh process has it; resetProcessState() runs them all, so that each of the
// runner's scenarios and each test fixture starts from the same state with one call.
//
// Call it before opening what a run owns (the session's store and log file): it detaches the
// saved-progress store and closes the log file.

namespace hantu {

// Registers `reset` under `name` for resetProcessState(); modules call it from a static
// initialiser, as components register themselves. Returns true, for that initialiser.
bool registerProcessReset(const char* name, void (*reset)());

// Runs every registered reset, in the order they were registered.
void resetProcessState();

}  // namespace hantu
