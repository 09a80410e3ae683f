#pragma once
// The dialogue panel: the pages a quest giver's conversation was composed of, one at a time,
// then the accept / decline view of an offer, or the reward after the thank-you pages.
// Showing the panel's object opens it on page 0; filling it while shown keeps the page.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "quests/TavroQuest.h"

namespace hantu {
class Text;
}

namespace game {

class CanvasPercakapan : public Component {
 public:
  bool IsAwal = false;
  bool IsSelesai = false;
  std::shared_ptr<TavroQuest> SaveQuest;
  Ref<Text> TeksNama;
  Ref<Text> TeksPercakapan;
  Ref<Text> TeksTarget;
  std::string Nama;
  int IDPercakapan = 0;
  std::vector<std::string> TmpTulisan;
  std::vector<std::string> TmpTulisan_Target;
  Ref<SceneObject> Obj_Percakapan;
  Ref<SceneObject> Obj_Target;

  void onEnable() override;
  void update() override;

  void ResetData();
  void SetTulisan(std::string tulisan);
  void SetTulisanTarget(std::string tulisan);
  void GantiText();
  void TombolKonfirm(bool yes);

 private:
  void showPage();
  void endOfPages();
};

}  // namespace game
