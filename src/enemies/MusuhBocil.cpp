// The kid's registration, set-up, its frame, and the animation and sound groups.
#include "enemies/MusuhBocil.h"

#include "enemies/DataDmg.h"
#include "enemies/InfoKaget.h"
#include "game/TavroDevKontrol3D.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VolumeSensor.h"

namespace game {

using Bocil = MusuhBocil;

HANTU_ENUM(Bocil::data, Ngobrol, Duduk);
HANTU_ENUM(Bocil::DataTipe, Pelempar, Pemukul, Penendang, IlmuMantap);

HANTU_RECORD_NAMED(Bocil::NamaAnim, BocilNamaAnim, "MusuhBocil.NamaAnim") { t.field("Nama", &Bocil::NamaAnim::Nama); }
HANTU_RECORD_NAMED(Bocil::NamaSuara, BocilNamaSuara, "MusuhBocil.NamaSuara") {
  t.field("Nama", &Bocil::NamaSuara::Nama);
}

// Working state is registered beside the settings. Values given to MaxHP, SavePosisiAwal,
// TandaKaget, anim, source, Player, rb, Nav, collider and ss do not last: onCreate and start
// overwrite them.
HANTU_COMPONENT(MusuhBocil) {
  t.field("NamaAnimasi", &Bocil::NamaAnimasi);
  t.field("SuaraAnimasi", &Bocil::SuaraAnimasi);
  t.field("AnimasiAwal", &Bocil::AnimasiAwal);
  t.field("Kaget", &Bocil::Kaget);
  t.field("MelihatKarakter", &Bocil::MelihatKarakter);
  t.field("Meninggoy", &Bocil::Meninggoy);
  t.field("Knocked", &Bocil::Knocked);
  t.field("SelaluResetRotasi", &Bocil::SelaluResetRotasi);
  t.field("AdaParent", &Bocil::AdaParent);
  t.field("Pemberani", &Bocil::Pemberani);
  t.field("Ngejar", &Bocil::Ngejar);
  t.field("Nyerang", &Bocil::Nyerang);
  t.field("SedangLari", &Bocil::SedangLari);
  t.field("Attack", &Bocil::Attack);
  t.field("AktifNgejar", &Bocil::AktifNgejar);
  t.field("JedaNyerang", &Bocil::JedaNyerang);
  t.field("CepatTembakan", &Bocil::CepatTembakan);
  t.field("TinggiTembakan", &Bocil::TinggiTembakan);
  t.field("TandaKaget", &Bocil::TandaKaget);
  t.field("SavePosisiAwal", &Bocil::SavePosisiAwal);
  t.field("sensor", &Bocil::sensor);
  t.field("TipePemberani", &Bocil::TipePemberani);
  t.field("ObjLempar", &Bocil::ObjLempar);
  t.field("TmptLempar", &Bocil::TmptLempar);
  t.field("JarakLariJauh", &Bocil::JarakLariJauh);
  t.field("anim", &Bocil::anim);
  t.field("Player", &Bocil::Player);
  t.field("Nav", &Bocil::Nav);
  t.field("rb", &Bocil::rb);
  t.field("collider", &Bocil::collider);
  t.field("source", &Bocil::source);
  t.field("Darah", &Bocil::Darah);
  t.field("MaxHP", &Bocil::MaxHP);
  t.field("DataScore", &Bocil::DataScore);
  t.field("SistemDamage", &Bocil::SistemDamage);
  t.field("ListKenaDamage", &Bocil::ListKenaDamage);
  t.field("OnDarahHabis", &Bocil::OnDarahHabis);
  t.field("OnTerkenaHit", &Bocil::OnTerkenaHit);
  t.field("OnMati", &Bocil::OnMati);
  t.field("ActionAnimasi", &Bocil::ActionAnimasi);
  t.field("Object", &Bocil::Object);
  t.field("ss", &Bocil::ss);
  t.field("ss_Ngejar", &Bocil::ss_Ngejar);
  t.field("ClipIdle", &Bocil::ClipIdle);
  t.field("ClipKelahi", &Bocil::ClipKelahi);
  t.field("SaveLari", &Bocil::SaveLari);
  t.field("s", &Bocil::s);
  t.field("gg", &Bocil::gg);

  t.entry("Terkaget", &Bocil::Terkaget);
  t.entry("PanggilAnimasi", &Bocil::PanggilAnimasi);
  t.entry("PanggilSuara", &Bocil::PanggilSuara);
  t.entry("ClipSuara", &Bocil::ClipSuara);
  t.entry("AksiAnimasi", &Bocil::AksiAnimasi);
  t.entry("FungsiLari", &Bocil::FungsiLari);
  t.entry("FungsiNgejar", &Bocil::FungsiNgejar);
  t.entry("SiapNyerang", &Bocil::SiapNyerang);
  t.entry("CheckMusuhAktif", &Bocil::CheckMusuhAktif);
  t.entry("ResetNyerang", &Bocil::ResetNyerang);
  t.entry("ResetAttack", &Bocil::ResetAttack);
  t.entry("PauseNav", &Bocil::PauseNav);
  t.entry("ResetMusuhKembaliKeAwal", &Bocil::ResetMusuhKembaliKeAwal);
  t.entry("SpawnPeluru", &Bocil::SpawnPeluru);
  t.entry("CheckTarget", &Bocil::CheckTarget);
  t.entry("TargetOffset", &Bocil::TargetOffset);
  t.entry("RotasiKeMusuh", &Bocil::RotasiKeMusuh);
  t.entry("LoncatKeMusuh", &Bocil::LoncatKeMusuh);
  t.entry("LoncatKeMusuhCustom", &Bocil::LoncatKeMusuhCustom);
  t.entry("Hilang", &Bocil::Hilang);
  t.entry("CustomKnocked", &Bocil::CustomKnocked);
  t.entry("CustomKnockedLangsung", &Bocil::CustomKnockedLangsung);
  t.entry("MegaKnock", &Bocil::MegaKnock);
  t.entry("CheckDarah", &Bocil::CheckDarah);
  t.entry("TerkenaHit", &Bocil::TerkenaHit);
  t.entry("Hitted", &Bocil::Hitted);
  t.entry("Kalah", &Bocil::Kalah);
}

// Set-up ------------------------------------------------------------------------------------

void MusuhBocil::onCreate() {
  findMarker();
  SavePosisiAwal = body().transform().position();
  // The health set on the kid becomes its maximum, so Darah must hold the full amount before this
  // point.
  MaxHP = Darah;
  if (!Object.empty()) Object.front().RandomNama(*this);
  findParts();
  // Must follow findParts, which fills the rb and Nav it reads.
  walkKinematic();
}

// A kid without a marker gets an empty TandaKaget, and showMarker then does nothing.
void MusuhBocil::findMarker() {
  InfoKaget* marker = object().getComponentInChildren<InfoKaget>();
  TandaKaget = marker ? Ref<SceneObject>(marker->object()) : Ref<SceneObject>();
  showMarker(false);
}

// For parts that may sit on an object above the kid instead of on the kid itself.
template <class C>
Ref<C> MusuhBocil::ownOrParents() const {
  return Ref<C>(object().getComponentInParent<C>());
}

// The sound source and animator must be on the kid's own object; body, agent and collider may be
// on a parent. The player is whichever object carries the controller component.
void MusuhBocil::findParts() {
  source = Ref<AudioSource>(object().getComponent<AudioSource>());
  anim = Ref<Animator>(object().getComponent<Animator>());
  auto* player = world().findComponent<TavroDevKontrol3D>(true);
  Player = player ? Ref<SceneObject>(player->object()) : Ref<SceneObject>();
  rb = ownOrParents<Rigidbody>();
  Nav = ownOrParents<NavAgent>();
  collider = ownOrParents<Collider>();
}

void MusuhBocil::walkKinematic() {
  // Only a dynamic body that its agent moves: the agent keeps it on the ground and out of the
  // walls, so physics has nothing to add until something knocks it.
  if (!rb || !Nav || &rb->object() != &Nav->object() || rb->isKinematic) return;
  rb->isKinematic = true;
  // Records that the switch to kinematic was made here; a body that was kinematic already leaves
  // this false.
  drivesBody_ = true;
}

// The object that counts as the kid's position in the world: its parent when AdaParent is set and
// there is one, otherwise itself.
SceneObject& MusuhBocil::body() const {
  if (AdaParent)
    if (Transform* parent = transform().parent()) return parent->object();
  return object();
}

void MusuhBocil::start() {
  PanggilAnimasi(static_cast<int>(AnimasiAwal));
  ss = JedaNyerang;  // the first attack comes without waiting
  startIdleChatter();
}

// The frame ---------------------------------------------------------------------------------

void MusuhBocil::update() {
  facePlayer();
  if (Ngejar && !Meninggoy && agentReady() && Player) Nav->setDestination(playerPosition());
  // Comes after the chase, so when both flags are set the flight point replaces the player as
  // destination.
  if (SedangLari && agentReady()) Nav->setDestination(SaveLari);
  attackCadence();
  // Runs after facePlayer and therefore undoes its turn whenever SelaluResetRotasi is set.
  if (SelaluResetRotasi) transform().setLocalEulerAngles({0, 0, 0});
  refreshBar();
  giveUpTimer();
  settleKnock();
}

// Looks straight at the player, then drops pitch and roll so the kid stays upright on uneven
// ground.
void MusuhBocil::facePlayer() {
  if (!MelihatKarakter || Meninggoy || !Player) return;
  transform().lookAt(playerPosition());
  transform().setLocalEulerAngles({0, transform().localEulerAngles().y, 0});
}

// Holds the kid still and counts up to its next attack. The count stands still while Attack is
// set, so JedaNyerang is the pause between the end of one attack and the start of the next, not
// the time from start to start.
void MusuhBocil::attackCadence() {
  if (!Nyerang || Attack || Meninggoy) return;
  // update may have set a chase destination earlier in this same frame, so the agent is stopped as
  // well as the flag cleared.
  Ngejar = false;
  stopAgent();
  ss += time().deltaTime;
  // With JedaNyerang at 2, start() leaves ss at 2 and the first frame passes; after that ss climbs
  // from 0 for two seconds.
  if (ss < JedaNyerang) return;
  ss = 0;
  Attack = true;
  // Indexed by the number of TipePemberani, so the order must follow the enum: throw, punch, kick,
  // ilmu. A number outside the table falls back to the throw.
  static constexpr int kSerangan[] = {kAnimLempar, kAnimPukul, kAnimTendang, kAnimIlmu};
  const int tipe = static_cast<int>(TipePemberani);
  PanggilAnimasi(tipe >= 0 && tipe < 4 ? kSerangan[tipe] : kAnimLempar);
}

// Sends a startled kid home once AktifNgejar has been off for kWaktuMenyerah seconds on end. Any
// frame with the flag on restarts the count; while the kid is not startled the count keeps its
// value.
void MusuhBocil::giveUpTimer() {
  if (!Kaget) return;
  if (AktifNgejar) {
    ss_Ngejar = 0;
    return;
  }
  ss_Ngejar += time().deltaTime;
  if (ss_Ngejar < kWaktuMenyerah) return;
  // Cleared before the reset so that the next startle gets the full time.
  ss_Ngejar = 0;
  ResetMusuhKembaliKeAwal();
}

void MusuhBocil::settleKnock() {
  if (!knockedBack_ || !rb) return;
  const Vec3 v = rb->velocity();
  if (v.x * v.x + v.z * v.z > kKnockSpent * kKnockSpent) return;
  knockedBack_ = false;
  // Cleared while the body is still dynamic, so no leftover speed is carried past the switch.
  rb->setVelocity({0, 0, 0});
  rb->isKinematic = true;
}

// Animations and sounds ---------------------------------------------------------------------

void MusuhBocil::PanggilAnimasi(int id) {
  const NamaAnim* group = element(NamaAnimasi, id, "NamaAnimasi");
  if (!group) return;
  // An empty group is reported and left before the random pick, which needs at least one name.
  if (group->Nama.empty()) {
    reportDesignerError("NamaAnimasi[" + std::to_string(id) + "]", "has no state names");
    return;
  }
  if (present(anim, "anim")) anim->play(Random::global().pick(group->Nama));
}

// Picks a clip at random from group id without playing it. Callers must expect nullptr, for an
// unknown group as well as an empty one.
std::shared_ptr<AudioClip> MusuhBocil::ClipSuara(int id) {
  const NamaSuara* group = element(SuaraAnimasi, id, "SuaraAnimasi");
  if (!group) return nullptr;
  if (group->Nama.empty()) {
    reportDesignerError("SuaraAnimasi[" + std::to_string(id) + "]", "has no clips");
    return nullptr;
  }
  return Random::global().pick(group->Nama);
}

// Remembers the drawn clip for the fight and idle groups before playing it. A failed draw is
// stored too, so ClipKelahi or ClipIdle becomes empty instead of keeping the earlier clip.
void MusuhBocil::PanggilSuara(int id) {
  std::shared_ptr<AudioClip> clip = ClipSuara(id);
  if (id == kSuaraKelahi) ClipKelahi = clip;
  if (id == kSuaraIdle) ClipIdle = clip;
  if (clip && present(source, "source")) source->playOneShot(clip);
}

void MusuhBocil::AksiAnimasi(int id) {
  if (EventHook* hook = element(ActionAnimasi, id, "ActionAnimasi")) hook->invoke();
}

AudioSource* MusuhBocil::ownSoundSource() { return source.get(); }

// Shared steps ------------------------------------------------------------------------------

bool MusuhBocil::agentReady() const { return Nav && Nav->isActiveAndEnabled() && Nav->isOnNavMesh(); }

// Without a ready agent the request is dropped, not kept for later; resumeAgent works the same
// way.
void MusuhBocil::stopAgent() {
  if (agentReady()) Nav->stop();
}

void MusuhBocil::resumeAgent() {
  if (agentReady()) Nav->resume();
}

// A missing player, or one without the controller, counts as alive.
bool MusuhBocil::playerDead() const {
  if (!Player) return false;
  auto* controller = Player->getComponent<TavroDevKontrol3D>();
  return controller && controller->PlayerHP <= 0;
}

// Without a player this gives the kid's own position, which reads as a distance of zero. Callers
// that need a real player test Player first, as update and facePlayer do.
Vec3 MusuhBocil::playerPosition() const { return Player ? Player->transform().position() : transform().position(); }

void MusuhBocil::showMarker(bool shown) {
  if (TandaKaget) TandaKaget->setActive(shown);
}

}  // namespace game
