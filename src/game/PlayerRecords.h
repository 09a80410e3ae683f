#pragma once
// The designer records of the player controller: the roster, skill buttons, camera hooks,
// hazards and pickups.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/EventHook.h"

namespace hantu {
class Animator;
class AudioClip;
class Image;
class SkinnedMeshRenderer;
class Text;
class Texture;
}  // namespace hantu

namespace game {

using namespace hantu;

enum class CamSet { Mode_TPS = 0, Mode_FPS = 1 };

// One character of the roster.
struct Karakter {
  struct Stats {
    int MaxHP = 0;
    float SPD = 0;       // walking speed
    float SPD_Lari = 0;  // running speed
  };
  struct TmpatSpawn {
    TransformRef T_Ludah;   // projectile origin
    TransformRef T_Kentut;  // anchor of the slot-2 skill effect
    TransformRef T_Teriak;  // anchor of the slot-3 skill effect
  };
  struct SkillSet {
    std::string NamaSkill;
    std::shared_ptr<Texture> GambarSkill;
    float CDSkill = 0;
  };
  struct _SkillSet {
    std::vector<SkillSet> Skill;
  };

  std::string NamaKarakter;
  Ref<SceneObject> Object3D;
  Ref<SkinnedMeshRenderer> MeshKarakter;
  Ref<Animator> AnimKarakter;
  Stats StatKarakter;
  TmpatSpawn SpawnSkill;
  _SkillSet SetSkill;
};

// A skill button's caption and picture.
struct UiSkill {
  Ref<Text> TulisanSkill;
  Ref<Image> GambarSkill;
};

struct CustomEvent {
  EventHook OnTPSMode;
  EventHook OnFPSMode;
};

// A hazard, recognised by its tag.
struct ListDMG {
  std::string Nama;
  bool AutoHancur = false;
  bool AutoHide = false;
  bool Knock = false;
  int DMGCustom = 0;
  std::shared_ptr<AudioClip> Clip;
  EventHook Aksi;  // declared for the designers; never raised
};

// A pickup, recognised by its tag.
struct ListPickup {
  std::string Nama;
  bool AdaParent = false;
  int Score = 0;
  int Koin = 0;
  int Darah = 0;
  std::shared_ptr<AudioClip> Clip;
  EventHook Aksi;
};

}  // namespace game
