// The kid runs off and vanishes, is put back where it started, and chatters.
#include "enemies/MusuhBocil.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"

namespace game {

namespace {
constexpr float kJedaLari = 0.1f;
constexpr float kLamaLari = 10;
}  // namespace

void MusuhBocil::FungsiLari() {
  PanggilSuara(kSuaraLari);
  SelaluResetRotasi = true;
  MelihatKarakter = false;
  startSequence(larikan());
}

Sequence MusuhBocil::larikan() {
  co_await wait(kJedaLari);
  SaveLari = transform().position() - transform().forward() * JarakLariJauh;
  if (agentReady()) Nav->setDestination(SaveLari);
  SedangLari = true;
  co_await wait(kLamaLari);
  Hilang();
}

void MusuhBocil::Hilang() {
  // The body goes with the kid: left behind it would stay an invisible obstacle holding its
  // spawn point.
  world().destroy(body());
}

void MusuhBocil::ResetMusuhKembaliKeAwal() {
  Kaget = false;
  MelihatKarakter = false;
  Ngejar = false;
  Attack = false;
  stopAgent();
  PanggilAnimasi(kAnimDiam);
  stopAllSequences();
  body().transform().setPosition(SavePosisiAwal);
  startIdleChatter();
}

// Chatter -----------------------------------------------------------------------------------

void MusuhBocil::startIdleChatter() { startSequence(SuaraIdle()); }

Sequence MusuhBocil::SuaraIdle() {
  if (Ngejar) co_return;
  PanggilSuara(kSuaraIdle);
  co_await wait(ClipIdle ? ClipIdle->length() + Random::global().range(1.0f, 6.0f) : 1.0f);
  startSequence(SuaraIdle());
}

Sequence MusuhBocil::SuaraKelahi() {
  PanggilSuara(kSuaraKelahi);
  co_await wait((ClipKelahi ? ClipKelahi->length() : 0.0f) + Random::global().range(5.0f, 8.0f));
  startSequence(SuaraKelahi());
}

}  // namespace game
