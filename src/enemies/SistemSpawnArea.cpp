/*
 * Fills spawn points with clones of randomly drawn templates. start() and update() both go through
 * spawnOne(), which gets a free point from drawFreePoint() and appends a record to _DataMusuh.
 * That list is the shared state: its size is measured against the cap and its IDMusuh values mark
 * the points that are taken. After start(), records leave it in recount(), which CheckNull
 * launches, so a destroyed enemy keeps its point and its place under the cap until then.
 */
#include "enemies/SistemSpawnArea.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace game {

HANTU_RECORD(DataMusuh) {
  t.field("IDMusuh", &DataMusuh::IDMusuh);
  t.field("Musuh", &DataMusuh::Musuh);
}

HANTU_COMPONENT(SistemSpawnArea) {
  t.field("BatasMusuh", &SistemSpawnArea::BatasMusuh);
  t.field("WaktuMuncul", &SistemSpawnArea::WaktuMuncul);
  t.field("LokasiUtama", &SistemSpawnArea::LokasiUtama);
  t.field("Musuh", &SistemSpawnArea::Musuh);
  t.field("TempatSpawnMusuh", &SistemSpawnArea::TempatSpawnMusuh);
  t.field("_DataMusuh", &SistemSpawnArea::_DataMusuh);
  t.field("Object", &SistemSpawnArea::Object);
  t.field("SaveDelete", &SistemSpawnArea::SaveDelete);
  t.field("Rand", &SistemSpawnArea::Rand);
  t.field("s", &SistemSpawnArea::s);
  t.entry("CheckDataAda", &SistemSpawnArea::CheckDataAda);
  t.entry("CheckNull", &SistemSpawnArea::CheckNull);
}

void SistemSpawnArea::start() {
  _DataMusuh.clear();
  for (int i = 0; i < BatasMusuh; ++i) spawnOne();
}

void SistemSpawnArea::update() {
  if (static_cast<int>(_DataMusuh.size()) >= BatasMusuh) return;
  // Time counts only below the cap. With an interval of 5 s, a recount that frees two places is
  // followed by spawns about 5 s and 10 s later, not by two at once.
  s += time().deltaTime;
  if (s < WaktuMuncul) return;
  // Reset before the attempt, so a skipped spawn also waits a whole interval before the next try.
  s = 0;
  spawnOne();
}

bool SistemSpawnArea::CheckDataAda(int idmusuh) {
  return std::any_of(_DataMusuh.begin(), _DataMusuh.end(), [&](const DataMusuh& d) { return d.IDMusuh == idmusuh; });
}

void SistemSpawnArea::CheckNull() { startSequence(recount()); }

// Leaves the chosen point's index in Rand for spawnOne(). With 4 points and records holding 0 and
// 2, free is {1, 3} and the draw is between those two.
bool SistemSpawnArea::drawFreePoint() {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(TempatSpawnMusuh.size()); ++i)
    if (!CheckDataAda(i)) free.push_back(i);
  if (free.empty()) {
    reportDesignerError("TempatSpawnMusuh", "has no free spawn point left (" + std::to_string(TempatSpawnMusuh.size()) +
                                                " points, cap " + std::to_string(BatasMusuh) +
                                                "); the spawn is skipped");
    return false;
  }
  Rand = free[Random::global().index(free.size())];
  return true;
}

void SistemSpawnArea::spawnOne() {
  if (Musuh.empty()) {
    reportDesignerError("Musuh", "has no enemy templates; nothing spawns");
    return;
  }
  if (!drawFreePoint()) return;
  const Ref<SceneObject>& pick = Musuh[Random::global().index(Musuh.size())];
  const TransformRef& point = TempatSpawnMusuh[static_cast<size_t>(Rand)];
  // Returning here adds no record, so the drawn point stays free for a later attempt.
  if (!present(pick, "Musuh") || !present(point, "TempatSpawnMusuh")) return;
  SceneObject& clone = world().clone(*pick, point->position(), transform().rotation());
  // Its world placement becomes its placement under the parent, as the designers lay it out.
  if (LokasiUtama) clone.transform().setParent(LokasiUtama.get(), false);
  _DataMusuh.push_back({Rand, Ref<SceneObject>(&clone)});
}

Sequence SistemSpawnArea::recount() {
  co_await wait(kRecountDelay);
  SaveDelete.clear();
  for (int i = 0; i < static_cast<int>(_DataMusuh.size()); ++i)
    if (!_DataMusuh[static_cast<size_t>(i)].Musuh) SaveDelete.push_back(i);
  // Each erase moves the later records down by one, so the highest index must go first. With
  // records 1 and 3 gone, erasing 1 first would move the other to 2, and index 3 would then hit
  // the wrong record.
  std::reverse(SaveDelete.begin(), SaveDelete.end());
  for (int index : SaveDelete) _DataMusuh.erase(_DataMusuh.begin() + index);
}

}  // namespace game
