#pragma once
// Where each engine subsystem runs inside its frame stage (Subsystem.h lists the stages). Within
// a stage a smaller value runs first; equal values keep the order the subsystems were added in.
// Every subsystem takes its value from here, so the whole order reads in one place.

namespace hantu::subsystem_order {

// Input: the devices are sampled, then the interface reads the pointer and keys.
inline constexpr int kInput = -1000;
inline constexpr int kInterface = -900;

// Physics step: the physics world alone.
inline constexpr int kPhysics = 0;

// After the per-frame hooks: finished web transfers and the advert stand-in report first, then
// navigation agents move (after the hooks that set their destinations).
inline constexpr int kHttp = 0;
inline constexpr int kAds = 0;
inline constexpr int kNavigation = 100;

// After the timed sequences: tweens advance, then animators pose their objects, so a pose wins
// over a tween on the same transform.
inline constexpr int kTweens = 0;
inline constexpr int kAnimation = 100;

// After the after-update hooks: sound sources follow their objects, then camera rigs follow
// their targets.
inline constexpr int kAudio = 0;
inline constexpr int kCameraRigs = 100;

// Render: drawing comes last.
inline constexpr int kRender = 1000;

}  // namespace hantu::subsystem_order
