// The kid is startled, reacts, chases and attacks: the try-attack sequence, the attack's end,
// the throw and the leap at the target.
#include "enemies/MusuhBocil.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VolumeSensor.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
// A timid kid stays and stares on a draw at or below this; above it, it runs.
constexpr float kPeluangDiam = 0.4f;
constexpr float kWaktuMenoleh = 0.1f;
constexpr float kUmurLemparan = 5;
}  // namespace

// Kaget stays set until ResetMusuhKembaliKeAwal clears it, so further triggers during the same
// startle return at the first test. Running sequences, idle chatter included, are stopped before
// the reaction starts its own.
void MusuhBocil::Terkaget() {
  if (Kaget || Meninggoy) return;
  AktifNgejar = true;
  Kaget = true;
  showMarker(true);
  stopAllSequences();
  if (Pemberani) {
    turnToPlayer();
    startSequence(CobaSerang());
    PanggilSuara(kSuaraKaget);
    startSequence(SuaraKelahi());
  } else {
    MelihatKarakter = true;
    turnToPlayer();
    const float r = Random::global().value();
    // A draw of 0.3 leaves the kid staring; 0.7 sends it running.
    if (r <= kPeluangDiam) {
      PanggilAnimasi(kAnimKaget);
      PanggilSuara(kSuaraKaget);
      stopAllSequences();
    } else {
      // The stop has to precede FungsiLari, which starts larikan: stopped afterwards, that
      // sequence would never set the destination or remove the kid.
      stopAllSequences();
      FungsiLari();
      PanggilAnimasi(kAnimLari);
    }
  }
  Log::developer("Aing Kaget");
}

void MusuhBocil::turnToPlayer() {
  if (!Player) return;
  Tween::lookAt(*this, playerPosition(), kWaktuMenoleh).setEase(Ease::OutBack);
}

// The kid reacts after half a second and chases 1 to 4 seconds later, so Ngejar turns true 1.5 to
// 4.5 seconds after the start. A player already dead at the half-second mark makes it stand down
// instead.
Sequence MusuhBocil::CobaSerang() {
  co_await wait(0.5f);
  if (playerDead()) {
    standDown(false);
    co_return;
  }
  PanggilAnimasi(kAnimBerani);
  Ngejar = false;
  Attack = false;
  MelihatKarakter = true;
  resumeAgent();
  co_await wait(Random::global().range(1.0f, 4.0f));
  PanggilAnimasi(kAnimNgejar);
  Ngejar = true;
}

void MusuhBocil::FungsiNgejar(bool ok) {
  Ngejar = ok;
  MelihatKarakter = ok;
}

void MusuhBocil::ResetNyerang() { startSequence(CobaSerang()); }

// Clearing Attack lets CustomKnocked push the kid again, since that refuses during an attack. The
// dead-player test comes last so that standDown's stop overrides the agent just resumed.
void MusuhBocil::ResetAttack() {
  Attack = false;
  resumeAgent();
  Knocked = false;
  if (playerDead()) standDown(true);
}

void MusuhBocil::PauseNav() {
  stopAgent();
  Knocked = false;
  if (playerDead()) standDown(true);
}

// Stopping the sequences also ends SuaraKelahi, which otherwise keeps restarting itself. Kaget is
// left as it is, so a startled kid ignores new startles until it is put back.
void MusuhBocil::standDown(bool resetVelocity) {
  Ngejar = false;
  Attack = false;
  stopAgent();
  PanggilAnimasi(kAnimDiam);
  if (resetVelocity && rb) rb->setVelocity({0, 0, 0});
  stopAllSequences();
}

// Throw and leap ----------------------------------------------------------------------------

void MusuhBocil::SpawnPeluru(int IdSerangan) {
  // Template and launch point are both checked before anything is cloned, so a bad attack id
  // throws nothing.
  Ref<SceneObject>* templ = element(ObjLempar, IdSerangan, "ObjLempar");
  TransformRef* at = element(TmptLempar, IdSerangan, "TmptLempar");
  if (!templ || !at || !present(*templ, "ObjLempar") || !present(*at, "TmptLempar")) return;
  SceneObject& clone = world().clone(**templ, (*at)->position(), transform().rotation());
  gg = Ref<SceneObject>(clone);
  if (SceneObject* target = CheckTarget()) Tween::lookAt(clone, target->transform().position(), 0.2f);
  // The push follows the kid's facing: the axes are read now, before the look-at turns it.
  if (auto* body = clone.getComponent<Rigidbody>())
    body->addForce(clone.transform().forward() * CepatTembakan + clone.transform().up() * TinggiTembakan,
                   ForceMode::Force);
  else
    reportDesignerError("ObjLempar[" + std::to_string(IdSerangan) + "]",
                        "'" + (*templ)->name() + "' has no rigid body; it is thrown without a push");
  // The removal is scheduled for every clone, including one without a rigid body that got no push.
  world().destroy(clone, kUmurLemparan);
}

SceneObject* MusuhBocil::CheckTarget() {
  if (!sensor) return nullptr;
  return sensor->nearest();
}

// From 2 units away the factor is 0.5 / 2 = 0.25, which lands a quarter of the way back from the
// target, 0.5 units short. At 0.5 or closer the kid keeps its place, which also rules out dividing
// by zero.
Vec3 MusuhBocil::TargetOffset(TransformRef target) {
  if (!target) return transform().position();
  const Vec3 from = target->position();
  const Vec3 toMe = transform().position() - from;
  const float d = toMe.length();
  if (d <= 0.5f) return transform().position();
  return from + toMe * (0.5f / d);
}

void MusuhBocil::RotasiKeMusuh() {
  SceneObject* target = CheckTarget();
  if (!target) return;
  transform().lookAt(target->transform().position());
  // Only the yaw is kept, so a target higher or lower than the kid doesn't tilt it.
  transform().setEulerAngles({0, transform().eulerAngles().y, 0});
}

void MusuhBocil::LoncatKeMusuhCustom(float waktu) {
  SceneObject* target = CheckTarget();
  if (!target) return;
  Tween::move(body(), TargetOffset(target->transform()), waktu);
}

}  // namespace game
