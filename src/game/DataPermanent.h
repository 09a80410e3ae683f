#pragma once
// Flags that outlive scene changes, never saved.

namespace game {

struct DataPermanent {
  static inline bool IsPernahMati = false;    // the player has died since the game started
  static inline bool IsLagiNgobrol = false;   // a conversation is running: the player is frozen
};

}  // namespace game
