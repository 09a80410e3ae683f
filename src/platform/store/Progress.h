#pragma once
// The saved progress of the running game: the one store every component reads and writes.
// The application opens the store and hands it over; without one (unit tests) a store in
// memory is made on first use.
#include <string>

namespace hantu {

class SettingsStore;

class Progress {
 public:
  // The store to use from now on (not owned; nullptr goes back to the in-memory fallback).
  static void use(SettingsStore* store);
  static SettingsStore& store();

  static int getInt(const std::string& key);  // 0 when absent or holding text
  static void setInt(const std::string& key, int value);
  static void setString(const std::string& key, const std::string& value);
  static bool hasKey(const std::string& key);
};

}  // namespace hantu
