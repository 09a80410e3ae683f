#pragma once
// Delivers an animation event: like a message to one scene object, it calls the entry point
// of that name on every component of the object whose argument fits.
#include "platform/anim/AnimationClip.h"

namespace hantu {

class SceneObject;

// Returns how many components were called. Calls that fail are reported by callEntry and do
// not stop the others.
int sendAnimationEvent(SceneObject& object, const std::string& function, const Arg& arg);

}  // namespace hantu
