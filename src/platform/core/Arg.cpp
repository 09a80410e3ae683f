/*
 * Turns an ArgKind into a phrase with its article, ready to stand inside a sentence.
 */
#include "platform/core/Arg.h"

namespace hantu {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a real number";
    case ArgKind::Bool: return "a boolean";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
    case ArgKind::Transform: return "a transform";
    case ArgKind::Component: return "a component";
    case ArgKind::Asset: return "an asset";
  }
  // Reached only by a value that is none of the enumerators; a new kind needs its own case above.
  return "?";
}

}  // namespace hantu
