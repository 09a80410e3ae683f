#pragma once
// The quest progress of a game scene: at most one active quest, its current phase, the count of
// reports toward that phase's target, the reward drawn on acceptance and the quest level. It
// drives the quest display (a sliding panel, description, target and reward lines, icons, the
// progress bar, the notification bar and the claim objects) and composes what a quest giver
// says (GiverQuest). Nothing of it is saved: a paid reward reaches the store only as coins.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "quests/TavroQuest.h"

namespace hantu {
class AudioClip;
class Image;
class RectTransform;
class Text;
}  // namespace hantu

namespace game {

class CanvasPercakapan;

class TavroDevQuestSystem : public Component {
 public:
  static inline Ref<TavroDevQuestSystem> instance;
  static inline int QuestLevel = 0;

  bool IsSelesai = false;
  bool IsKebuka = false;
  std::shared_ptr<Texture> D_Target_Icon;
  std::shared_ptr<AudioClip> D_SuaraBerhasil;
  std::shared_ptr<AudioClip> D_SuaraNotif;
  Ref<RectTransform> UI_Quest;
  Ref<Image> IkonQuest;
  Ref<Image> IconTarget;
  Ref<Text> Teks_Deskripsi;
  Ref<Text> Text_info_Target;
  Ref<Text> Teks_info_Reward;
  Ref<SceneObject> CanvasQuest;
  Ref<SceneObject> Bar_Quest;
  Ref<SceneObject> Bar_Notif;
  std::vector<Ref<SceneObject>> Bar_Claim;
  Ref<SceneObject> Ui_Percakapan;
  Ref<CanvasPercakapan> Percakapan;
  std::shared_ptr<TavroQuest> QuestAktif;
  int QuestValue = 0;
  int QuestTarget = 0;
  int QuestPhase = 0;
  int QuestRewards = 0;
  int QuestSelesai = 0;
  std::vector<int> QuestLevelUp;

  void onCreate() override;
  void start() override;
  void update() override;

  void GantiQuest();
  void SetPhaseQuest();
  void CheckQuest(std::string IDQuest);
  void ClaimHadiah();
  void BtnBukaMenuQuest();
  void CheckTombolQuest(bool selesai);
  void CheckLevel();
  void CheckCanvasQuest();
  // What the character named `NamaGiver`, who offers `Quest`, says when talked to.
  void GiverQuest(std::shared_ptr<TavroQuest> Quest, const std::string& NamaGiver);

  // The current phase of the active quest, or nullptr.
  const TavroQuest::PhaseMode* currentPhase() const;

 private:
  void show(const Ref<SceneObject>& object, std::string_view field, bool visible);
  void setText(const Ref<Text>& label, std::string_view field, const std::string& text);
  void setPicture(const Ref<Image>& image, std::string_view field, std::shared_ptr<Texture> picture);
  void finishQuest();
  void composeOffer(CanvasPercakapan& panel, const TavroQuest& quest);
  void composeReminder(CanvasPercakapan& panel, const TavroQuest& quest, const std::string& namaGiver);
  void composeTalk(CanvasPercakapan& panel, const TavroQuest::PhaseMode& talk);

  bool warnedLevelUp_ = false;
};

}  // namespace game
