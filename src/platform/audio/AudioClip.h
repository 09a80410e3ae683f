#pragma once
// A sound clip: a WAV or Ogg file under assets/. Its length comes from the file itself, so it
// is right without a sound device; the samples reach the mixer only once a device is open.
// A missing or unreadable file gives a silent placeholder of length 0 and one warning.
#include <memory>
#include <string>

#include "platform/audio/SoundFile.h"
#include "platform/core/Asset.h"

struct Mix_Chunk;

namespace hantu {

class AudioClip : public Asset {
 public:
  ~AudioClip() override;

  // Reads a clip from a file name on disk; `name` is how messages call it.
  static std::shared_ptr<AudioClip> fromFile(const std::string& file, const std::string& name);
  static std::shared_ptr<AudioClip> placeholder(const std::string& name);

  float length() const { return length_; }
  const SoundInfo& info() const { return info_; }
  bool isPlaceholder() const { return placeholder_; }
  const std::string& file() const { return file_; }

  // The mixer's copy, loaded on first use while a device is open; nullptr otherwise (and,
  // after one warning, when the mixer cannot decode the file).
  Mix_Chunk* chunk();
  // The device is closing: the mixer's copy goes first.
  void releaseChunk();

 private:
  std::string file_;
  std::string name_;
  SoundInfo info_;
  float length_ = 0;
  bool placeholder_ = false;
  Mix_Chunk* chunk_ = nullptr;
  bool chunkFailed_ = false;
};

}  // namespace hantu
