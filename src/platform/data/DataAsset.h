#pragma once
// Data assets: designer-edited records stored as JSON files under assets/ (quests, damage
// rules, upgrade tables). A field of type std::shared_ptr<T> holds one; the file names the
// type it holds:
//
//   { "type": "DataDmg", "Nama": "Ludah", ... }
//
//   class DataDmg : public hantu::Asset { ... };
//   HANTU_DATA_ASSET(DataDmg) { t.field("Nama", &DataDmg::Nama); }
//
// A field holding one names its file ("data/DamageBocil.json") or writes it in place, as an
// object with its "type" ({"type": "DataDmg", "DamageFixed": [...]}).
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/Asset.h"
#include "platform/core/Registry.h"

namespace hantu {

// Loads a data asset file into `record` (a T of `type`); throws AssetError naming the file,
// the field and the problem. Templates the file names resolve through `from` (the load of the
// scene or template that names the file); without it a file naming one fails.
void loadDataAsset(const TypeInfo& type, void* record, const std::string& path, const LoadContext* from = nullptr);

template <class T>
struct DataAssetRegistrar {
  DataAssetRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Asset, T>, "a data asset derives from hantu::Asset");
    RecordRegistrar<T> record(name, describe);
    AssetLibrary::instance().registerLoader(typeid(T), name, [](const std::string& path) {
      auto asset = std::make_shared<T>();
      loadDataAsset(*Registry::instance().find(typeid(T)), static_cast<void*>(asset.get()), path);
      return std::static_pointer_cast<Asset>(asset);
    });
    RecordAssetKind kind;
    kind.typeName = name;
    kind.make = [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); };
    kind.record = [](Asset& a) { return static_cast<void*>(static_cast<T*>(&a)); };
    kind.loadFile = [](void* record, const std::string& path, LoadContext& ctx) {
      loadDataAsset(*Registry::instance().find(typeid(T)), record, path, &ctx);
    };
    AssetLibrary::instance().registerRecordKind(typeid(T), std::move(kind));
  }
};

}  // namespace hantu

#define HANTU_DATA_ASSET(Class)                                                          \
  static void HANTU_CONCAT(hantuDescribe_, Class)(::hantu::TypeBuilder<Class>&);           \
  static const ::hantu::DataAssetRegistrar<Class> HANTU_CONCAT(hantuRegistrar_, Class)(    \
      #Class, &HANTU_CONCAT(hantuDescribe_, Class));                                      \
  static void HANTU_CONCAT(hantuDescribe_, Class)([[maybe_unused]] ::hantu::TypeBuilder<Class> & t)
