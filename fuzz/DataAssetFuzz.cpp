// Data assets: every kind of designer field a record can hold, loaded from the input and
// written back out as the runner prints it.
#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "FuzzInput.h"
#include "platform/core/DataFile.h"
#include "platform/core/EventHook.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/data/DataAsset.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

using namespace hantu;

namespace {

enum class Mode { Diam, Kaget, Lari };
HANTU_ENUM(Mode, Diam, Kaget, Lari);

struct Entry {
  std::string Nama;
  int Jumlah = 0;
  float Bobot = 0;
  std::vector<int> Angka;
};
// The quoted names are the JSON keys. Entry is loaded as an element of FuzzRecord's Daftar list,
// which covers records nested in records.
HANTU_RECORD(Entry) {
  t.field("Nama", &Entry::Nama);
  t.field("Jumlah", &Entry::Jumlah);
  t.field("Bobot", &Entry::Bobot);
  t.field("Angka", &Entry::Angka);
}

// One member for each kind of field under test, from plain numbers to lists of lists. A new kind
// needs a member here and a matching t.field line below, or the input never reaches it.
class FuzzRecord : public Asset {
 public:
  int Bilangan = 0;
  float Pecahan = 0;
  double Ganda = 0;
  bool Benar = false;
  std::string Teks;
  Vec2 Dua;
  Vec3 Tiga;
  Vec4 Empat;
  Color Warna;
  Quat Putar;
  Mode Keadaan = Mode::Diam;
  std::vector<Entry> Daftar;
  // A fixed array cannot grow, so input lists of another length exercise a case that the vectors
  // do not.
  std::array<float, 3> Tetap{};
  std::vector<std::vector<std::string>> Bersarang;
  Ref<SceneObject> Benda;
};
HANTU_DATA_ASSET(FuzzRecord) {
  t.field("Bilangan", &FuzzRecord::Bilangan);
  t.field("Pecahan", &FuzzRecord::Pecahan);
  t.field("Ganda", &FuzzRecord::Ganda);
  t.field("Benar", &FuzzRecord::Benar);
  t.field("Teks", &FuzzRecord::Teks);
  t.field("Dua", &FuzzRecord::Dua);
  t.field("Tiga", &FuzzRecord::Tiga);
  t.field("Empat", &FuzzRecord::Empat);
  t.field("Warna", &FuzzRecord::Warna);
  t.field("Putar", &FuzzRecord::Putar);
  t.field("Keadaan", &FuzzRecord::Keadaan);
  t.field("Daftar", &FuzzRecord::Daftar);
  t.field("Tetap", &FuzzRecord::Tetap);
  t.field("Bersarang", &FuzzRecord::Bersarang);
  t.field("Benda", &FuzzRecord::Benda);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  // The type description comes from the registration above and is dereferenced below, so the
  // record must stay registered.
  const TypeInfo* type = Registry::instance().find(typeid(FuzzRecord));
  FuzzRecord record;
  try {
    nlohmann::json doc = parseDataJson(fuzz::text(data, size), "fuzz.json");
    LoadContext ctx;
    ctx.file = "fuzz.json";
    // There is no scene here, so every object name looked up through this context finds nothing.
    ctx.findObject = [](const std::string&) -> SceneObject* { return nullptr; };
    // Valid JSON such as a bare number or a list has no fields to load and ends the run normally.
    if (!doc.is_object()) return 0;
    loadFields(*type, &record, doc, ctx, {"type"});
  } catch (const LoadError&) {
    // A rejected document is an expected result. Other exception types are not caught, so they
    // surface as crashes.
    return 0;
  }
  // Only a record that loaded without an error gets this far. Turning the JSON into text throws on
  // strings that are not valid UTF-8, so one that slipped through loading would stop the fuzzer
  // here.
  nlohmann::json out;
  dumpFields(*type, &record, out);
  (void)out.dump();
  return 0;
}
