#pragma once
// A character's buy button in the character selection: its price until the character is
// bought, its name afterwards.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {
class Text;
}

namespace shop {

using namespace hantu;

class BtnBeliKarakter : public Component {
 public:
  std::string IDKarakter;  // the character's key name, shown once it is owned
  int Harga = 0;
  Ref<Text> TeksNya;
  EventHook OnSudahTerbeli;  // pressed while already owned
  EventHook OnTerbeli;       // found owned: at start and right after the purchase
  // Ours: raised at start when the character is not owned, so a scene can take back a choice
  // that only a trial made (a tried character lasts one run).
  EventHook OnBelumTerbeli;

  void start() override;
  void v_Beli();

 private:
  void refresh();
  std::string key() const { return "BeliKarakter" + IDKarakter; }
};

}  // namespace shop
