#pragma once
// The link between a target and its floating bar, with the target's display name; and a named
// list of alternative sounds.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace hantu {
class AudioClip;
class Component;
}  // namespace hantu

namespace game {

using namespace hantu;

class SIstemInfoDarah;

struct NamaObject {
  std::vector<std::string> Nama;  // display names to draw from
  int Darah = 0;                  // last handed to the bar
  int MaxDarah = 0;
  Ref<SIstemInfoDarah> InfoObject;
  std::string SaveNama;  // the name drawn for this target

  // `owner` is the target holding this record; designer errors name it.
  std::string RandomNama(const Component& owner);
  void SetData(int A, int M, const Component& owner);
  // Shows the bar (a hidden one starts a fresh 5 s) and hands it the name and numbers.
  void CheckData(const Component& owner);
  void SetTimer(float time, const Component& owner);
  // The bar's object is active: it is being shown.
  bool barShown() const;
};

struct NamaSuara {
  std::string SuaraNama;
  std::vector<std::shared_ptr<AudioClip>> Nama;

  // One clip drawn uniformly; none when the list is empty.
  std::shared_ptr<AudioClip> v_Random() const;
};

}  // namespace game
