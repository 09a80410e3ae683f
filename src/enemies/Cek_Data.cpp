#include "enemies/Cek_Data.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/TextOrder.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr float kSettle = 0.1f;
}

HANTU_COMPONENT(Cek_Data) {
  t.field("url", &Cek_Data::url);
  t.field("DataNama", &Cek_Data::DataNama);
  t.field("Tulisan", &Cek_Data::Tulisan);
  t.field("Onload", &Cek_Data::Onload);
  t.entry("ButtonReset", &Cek_Data::ButtonReset);
  t.entry("btn_Sort", &Cek_Data::btn_Sort);
}

std::vector<std::string> Cek_Data::splitLines(const std::string& text) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, end - from));
    from = end + 1;
  }
}

void Cek_Data::removeDuplicates(std::vector<std::string>& names) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> kept;
  kept.reserve(names.size());
  for (std::string& n : names)
    if (seen.insert(n).second) kept.push_back(std::move(n));
  names = std::move(kept);
}

std::string Cek_Data::numbered(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += std::to_string(i + 1) + ". " + names[i] + "\n";
  return out;
}

void Cek_Data::onEnable() { ButtonReset(); }

void Cek_Data::update() {
  // Space reorders the list without showing it; the next redraw does.
  InputSystem* input = world().subsystem<InputSystem>();
  if (!input || !input->keyPressedThisFrame(Key::Space)) return;
  sortAscending();
  std::reverse(DataNama.begin(), DataNama.end());
}

void Cek_Data::ButtonReset() {
  DataNama.clear();
  setLabel(kLoading);
  startSequence(Ambil(false));
}

void Cek_Data::btn_Sort(int id) {
  switch (id) {
    case 0: startSequence(Ambil(false)); break;
    case 1: startSequence(Ambil(true)); break;
    case 2: sortAscending(); break;
    case 3:
      sortAscending();
      std::reverse(DataNama.begin(), DataNama.end());
      break;
    default: break;
  }
  removeDuplicates(DataNama);
  redraw();
}

Sequence Cek_Data::Ambil(bool reversed) {
  DataNama.clear();
  setLabel(kLoading);
  co_await nextFrame();
  std::string text;
  {
    // Whatever the outcome, the body is the text: a failure (no network, an error status, a
    // time-out, a file over the size cap) gives an empty one, shown as a single empty entry.
    auto request = HttpClient::instance().get(*this, url);
    co_await untilDone(request);
    text = request->body();
  }
  Log::developer(text);
  DataNama = splitLines(text);
  co_await wait(kSettle);
  if (reversed) std::reverse(DataNama.begin(), DataNama.end());
  removeDuplicates(DataNama);
  redraw();
  co_await wait(kSettle);
  Onload.invoke();
}

void Cek_Data::redraw() { setLabel(numbered(DataNama)); }

void Cek_Data::setLabel(const std::string& text) {
  if (present(Tulisan, "Tulisan")) Tulisan->setText(text);
}

void Cek_Data::sortAscending() {
  // As a person orders names: case aside, a name before its longer forms, the empty one first.
  std::sort(DataNama.begin(), DataNama.end(), TextLess());
}

}  // namespace game
