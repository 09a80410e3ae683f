/*
 * Works out a sound's format, rate and length from its bytes without decoding any samples.
 * readSoundInfo() picks a parser by the first four bytes; the WAV parser walks the chunks and
 * divides the data size by the block size, while the Ogg parser takes the codec from the first
 * page and the length from the last. Failures come back as a SoundInfo with its error set, so
 * callers check ok() before using the rest.
 */
#include "platform/audio/SoundFile.h"

#include <cstring>

namespace hantu {

namespace {

// Little-endian and built byte by byte, so neither alignment nor the host's byte order matters: 44
// AC in hex reads as 44100. The uint8_t casts stop bytes above 127 from being sign-extended.
// Callers check that the bytes are there.
uint32_t u16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t u32(std::string_view b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
uint64_t u64(std::string_view b, size_t at) { return u32(b, at) | static_cast<uint64_t>(u32(b, at + 4)) << 32; }

SoundInfo failed(std::string format, std::string why) {
  SoundInfo info;
  info.format = std::move(format);
  info.error = std::move(why);
  return info;
}

constexpr uint32_t kTagPcm = 1, kTagFloat = 3, kTagALaw = 6, kTagMuLaw = 7, kTagExtensible = 0xFFFE;

}  // namespace

SoundInfo readWavInfo(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return failed("wav", "not a RIFF/WAVE file");
  bool haveFormat = false;
  uint32_t tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
  size_t at = 12;
  // A chunk starts with 8 bytes, its id and its size; fewer than that at the end of the file are
  // ignored.
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = u32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return failed("wav", "the format chunk is cut short");
      tag = u16(b, body);
      channels = u16(b, body + 2);
      rate = u32(b, body + 4);
      blockAlign = u16(b, body + 12);
      bits = u16(b, body + 14);
      // This tag only says that the real encoding stands further on, at offset 24 of the chunk,
      // hence the 26 bytes required.
      if (tag == kTagExtensible) {
        if (size < 40 || body + 26 > b.size()) return failed("wav", "the extensible format chunk is cut short");
        tag = u16(b, body + 24);  // the first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return failed("wav", "the data chunk comes before the format chunk");
      if (tag != kTagPcm && tag != kTagFloat && tag != kTagALaw && tag != kTagMuLaw)
        return failed("wav", "unsupported encoding " + std::to_string(tag) + " (PCM, float, A-law, µ-law)");
      if (channels < 1 || channels > 8) return failed("wav", "unsupported channel count " + std::to_string(channels));
      if (rate < 1000 || rate > 384000) return failed("wav", "unsupported sample rate " + std::to_string(rate));
      // 16-bit stereo must have a block of 2 * 16 / 8 = 4 bytes. With at least one channel and 8
      // bits, a block that passes is never 0, which the division below relies on.
      if (bits % 8 != 0 || bits < 8 || bits > 64 || blockAlign != channels * bits / 8)
        return failed("wav", "inconsistent sample size (" + std::to_string(bits) + " bits, block of " +
                                 std::to_string(blockAlign) + " bytes)");
      uint64_t available = b.size() - body;
      uint64_t bytes = size < available ? size : available;
      SoundInfo info;
      info.format = "wav";
      info.sampleRate = static_cast<int>(rate);
      info.channels = static_cast<int>(channels);
      // A partial block at the end is dropped: 176402 bytes in blocks of 4 make 44100 frames, one
      // second at 44100 Hz.
      info.frames = static_cast<int64_t>(bytes / blockAlign);
      info.seconds = static_cast<double>(info.frames) / rate;
      return info;
    }
    // Chunks are padded to an even size.
    at = body + size + (size & 1);
  }
  return failed("wav", haveFormat ? "no data chunk" : "no format chunk");
}

SoundInfo readOggInfo(std::string_view b) {
  constexpr size_t kHeader = 27;
  if (b.size() < kHeader || b.substr(0, 4) != "OggS" || b[4] != 0) return failed("ogg", "not an Ogg stream");
  const uint32_t serial = u32(b, 14);
  const size_t segments = static_cast<uint8_t>(b[26]);
  // Byte 26 counts the segment table's one-byte entries, and the first packet follows that table:
  // with one segment it starts at byte 28.
  const size_t packet = kHeader + segments;
  if (packet > b.size()) return failed("ogg", "the first page is cut short");
  std::string_view first = b.substr(packet);
  SoundInfo info;
  uint64_t preSkip = 0;
  double granuleRate = 0;
  if (first.size() >= 16 && first.substr(0, 7) == std::string_view("\x01vorbis", 7)) {
    info.format = "ogg/vorbis";
    info.channels = static_cast<uint8_t>(first[11]);
    info.sampleRate = static_cast<int>(u32(first, 12));
    granuleRate = info.sampleRate;
  } else if (first.size() >= 19 && first.substr(0, 8) == "OpusHead") {
    info.format = "ogg/opus";
    info.channels = static_cast<uint8_t>(first[9]);
    // The granule count includes these leading samples, which a player discards, so they are taken
    // off the length below.
    preSkip = u16(first, 10);
    info.sampleRate = static_cast<int>(u32(first, 12));  // the original rate, for information
    granuleRate = 48000;  // Opus granules always count 48 kHz samples
  } else {
    return failed("ogg", "the stream is neither Vorbis nor Opus");
  }
  if (info.channels < 1 || granuleRate < 1000 || granuleRate > 384000)
    return failed(info.format, "the identification header is invalid");
  // The last page of this stream that ends a packet carries the total sample count.
  for (size_t at = b.size() >= kHeader ? b.size() - kHeader : 0;; --at) {
    // The search runs backwards from the last place where a whole page header fits, so the first
    // match is the stream's last page. The serial number rules out pages of other streams in the
    // same file.
    if (b[at] == 'O' && b.compare(at, 4, "OggS") == 0 && b[at + 4] == 0 && u32(b, at + 14) == serial) {
      uint64_t granule = u64(b, at + 6);
      // All ones means that no packet ends on this page, so the search goes on to an earlier one.
      if (granule != ~uint64_t{0}) {
        // The subtraction is unsigned and would wrap to a huge count without this check.
        if (granule < preSkip) return failed(info.format, "the stream ends before it starts");
        // A day of sound at the highest rate is far beyond any clip; a larger count is damage
        // (and past 2^63 would read as a negative length).
        if (granule - preSkip > uint64_t{384000} * 86400)
          return failed(info.format, "the stream claims a length of more than a day");
        info.frames = static_cast<int64_t>(granule - preSkip);
        // An Opus granule of 96312 with a pre-skip of 312 leaves 96000 frames, which is 2 seconds
        // at 48000.
        info.seconds = static_cast<double>(info.frames) / granuleRate;
        return info;
      }
    }
    // at is unsigned, so the loop has to stop here before the decrement would wrap below 0.
    if (at == 0) break;
  }
  return failed(info.format, "no page gives the stream's length");
}

SoundInfo readSoundInfo(std::string_view bytes) {
  // substr returns what there is when the input is shorter than four bytes, so an empty file falls
  // through to the error.
  if (bytes.substr(0, 4) == "RIFF") return readWavInfo(bytes);
  if (bytes.substr(0, 4) == "OggS") return readOggInfo(bytes);
  return failed("", "neither a WAV nor an Ogg file");
}

}  // namespace hantu
