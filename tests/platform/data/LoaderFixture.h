/*
 * Points the shared AssetLibrary at a fresh folder for as long as an object lives, clearing the
 * cache at both ends so that nothing loaded under one root is found under another.
 */
#pragma once
// A temporary assets folder, so each test writes the few files it needs.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Asset.h"

namespace hantu::test {

class TempAssets {
 public:
  TempAssets() {
    // The process id keeps test runs side by side apart, the counter the folders of one run.
    root_ = std::filesystem::temp_directory_path() /
            ("hantu-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(root_);
    previous_ = AssetLibrary::instance().root();
    AssetLibrary::instance().setRoot(root_.string());
    AssetLibrary::instance().clearCache();
  }
  ~TempAssets() {
    AssetLibrary::instance().setRoot(previous_);
    AssetLibrary::instance().clearCache();
    // Given an error code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void write(const std::string& relative, const std::string& text) {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  std::filesystem::path root_;
  std::string previous_;
};

}  // namespace hantu::test
