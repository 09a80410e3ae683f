#pragma once
// Reads what we need from a sound file's headers: its format and its length. Lengths must be
// right without a sound device (headless runs wait for "the clip's length"), so we parse WAV
// and Ogg (Vorbis or Opus) ourselves rather than ask the mixer.
#include <cstdint>
#include <string>
#include <string_view>

namespace hantu {

struct SoundInfo {
  std::string format;  // "wav", "ogg/vorbis", "ogg/opus"
  int sampleRate = 0;
  int channels = 0;
  int64_t frames = 0;
  double seconds = 0;
  std::string error;  // empty when the file could be read
  bool ok() const { return error.empty(); }
};

// A RIFF/WAVE file (PCM, IEEE float, A-law or µ-law, also in the extensible header). A data
// chunk that claims more than the file holds is cut to what is there.
SoundInfo readWavInfo(std::string_view bytes);
// An Ogg stream whose first packet is a Vorbis or Opus identification header; the length is
// the last page's granule position of that stream.
SoundInfo readOggInfo(std::string_view bytes);
// Chooses by the file's first bytes.
SoundInfo readSoundInfo(std::string_view bytes);

}  // namespace hantu
