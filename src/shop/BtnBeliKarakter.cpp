/*
 * Sells one character for coins. Ownership is the mere presence of a key in the saved progress;
 * the value stored under it is not read here. The same refresh draws the button at start and after
 * a purchase.
 */
#include "shop/BtnBeliKarakter.h"

#include "game/SuaraMenu.h"
#include "platform/core/Registry.h"
#include "platform/math/Format.h"
#include "platform/store/Progress.h"
#include "platform/ui/Text.h"

namespace shop {

HANTU_COMPONENT(BtnBeliKarakter) {
  t.field("IDKarakter", &BtnBeliKarakter::IDKarakter);
  t.field("Harga", &BtnBeliKarakter::Harga);
  t.field("TeksNya", &BtnBeliKarakter::TeksNya);
  t.field("OnSudahTerbeli", &BtnBeliKarakter::OnSudahTerbeli);
  t.field("OnTerbeli", &BtnBeliKarakter::OnTerbeli);
  t.field("OnBelumTerbeli", &BtnBeliKarakter::OnBelumTerbeli);
  t.entry("v_Beli", &BtnBeliKarakter::v_Beli);
}

void BtnBeliKarakter::start() {
  refresh();
  if (!Progress::hasKey(key())) OnBelumTerbeli.invoke();
}

void BtnBeliKarakter::refresh() {
  if (Progress::hasKey(key())) {
    if (present(TeksNya, "TeksNya")) TeksNya->setText(IDKarakter);
    OnTerbeli.invoke();
  } else if (present(TeksNya, "TeksNya")) {
    TeksNya->setText(formatN0(Harga));
  }
}

void BtnBeliKarakter::v_Beli() {
  if (Progress::hasKey(key())) {
    OnSudahTerbeli.invoke();
    return;
  }
  const int coins = Progress::getInt("duit");
  // Exactly enough coins will do: at a price of 500, a player with 500 is left with 0, while 499
  // changes nothing.
  if (coins < Harga) {
    game::mainkanSuara(3);
    return;
  }
  Progress::setInt("duit", coins - Harga);
  Progress::setString(key(), "Mantap");
  // Must follow the line above, because refresh looks for the key to choose between name and
  // price.
  refresh();
  game::mainkanSuara(1);
}

}  // namespace shop
