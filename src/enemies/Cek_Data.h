#pragma once
// The downloaded name list: fetches a plain-text file of names, one per line, and shows them
// numbered in a label, without repeats. Buttons reload it in file order or reversed, or sort
// it either way.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace hantu {
class Text;
}

namespace game {

using namespace hantu;

class Cek_Data : public Component {
 public:
  static constexpr const char* kLoading = "Sedang Memuat";

  std::string url = "https://hantu.example/tavrodev/data.txt";
  std::vector<std::string> DataNama;
  Ref<Text> Tulisan;
  EventHook Onload;

  void onEnable() override;
  void update() override;

  void ButtonReset();
  void btn_Sort(int id);

  // The file's entries: split at every line feed only, so a carriage return stays part of its
  // name and a final line feed gives an empty last entry.
  static std::vector<std::string> splitLines(const std::string& text);
  // Drops later repeats, keeping each name's first place.
  static void removeDuplicates(std::vector<std::string>& names);
  // "1. name\n" for each name.
  static std::string numbered(const std::vector<std::string>& names);

 private:
  Sequence Ambil(bool reversed);
  void redraw();
  void setLabel(const std::string& text);
  void sortAscending();
};

}  // namespace game
