#pragma once
// The buttons' commands on every screen: scene changes behind the closing transition, restart,
// quit, web links, pausing by time scale, interface sounds, the new-game flag, the character
// choice and free coins for a rewarded video.
//
// A scene change records the target in the static Scene_Name and plays the state "end" on this
// object's animator; the event at the end of that animation calls WhereToMove, which loads
// whatever Scene_Name holds by then (the last request wins, whichever UI_Control made it).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace game {

using namespace hantu;

class UI_Control : public Component {
 public:
  static inline std::string Scene_Name;
  static inline std::string SaveScene;

  EventHook OnEnables;
  EventHook OnDisables;
  int SaveDuit = 0;

  void onEnable() override;
  void onDisable() override;

  void SaveSceneName();
  void Fungsi_Iklan();
  void CheckNewGame(bool data);
  void SetTime(float data);
  void close();
  void CustomSuara(int id);
  void Destroyed();
  void WhereToMove();
  void Btn_Url(std::string site);
  void Btn_Pindah(std::string WhereToMove);
  void Btn_Pindah_SaveScene();
  void Btn_Restart();
  void Btn_ExitGame();
  void IklanGratisDuit(int Duit);
  void GratisDuit(bool complete);
  void v_SetIdKarakter(int id);

 private:
  void playClosing();
};

}  // namespace game
