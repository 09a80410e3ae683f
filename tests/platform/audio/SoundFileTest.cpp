/*
 * Builds small WAV and Ogg files in memory and checks what the sound readers report about them.
 * WAV cases start from a WavLayout, which makeWav turns into RIFF bytes; one table of good layouts
 * and one of damaged files feed the two parameterized suites. Ogg cases join single-packet pages
 * from oggPage behind a Vorbis or Opus header. Lengths are checked as samples over sample rate,
 * and refused input must leave info.ok() false.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/SoundFile.h"

using namespace hantu;

namespace {

// Appends the low byte first, the order in which RIFF and Ogg store integers. put32 and put64
// build on this, so the host's own byte order has no effect.
void put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
void put64(std::string& s, uint64_t v) {
  put32(s, static_cast<uint32_t>(v));
  put32(s, static_cast<uint32_t>(v >> 32));
}

// The defaults describe a valid file of 2205 frames at 22050 Hz, which is 0.1 s, so a test changes
// just the fields it is about.
struct WavLayout {
  uint32_t tag = 1;
  uint32_t channels = 1;
  uint32_t rate = 22050;
  uint32_t bits = 16;
  uint32_t frames = 2205;
  bool extensible = false;
  std::string extraChunk;       // inserted between the format and the data chunks
  int64_t claimedDataBytes = -1;  // a data size that differs from what follows
  bool dataFirst = false;
};

WavLayout layout(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t frames, bool extensible = false) {
  WavLayout w;
  w.tag = tag;
  w.channels = channels;
  w.rate = rate;
  w.bits = bits;
  w.frames = frames;
  w.extensible = extensible;
  return w;
}

template <class Fn>
WavLayout changed(Fn fn) {
  WavLayout w;
  fn(w);
  return w;
}

std::string makeWav(const WavLayout& w) {
  // 2 for the default mono 16-bit layout, but 0 for no channels or for 4-bit mono, which leaves
  // the data chunk empty in those cases.
  const uint32_t block = w.channels * w.bits / 8;
  std::string fmt;
  put16(fmt, w.extensible ? 0xFFFE : w.tag);
  put16(fmt, w.channels);
  put32(fmt, w.rate);
  put32(fmt, w.rate * block);
  put16(fmt, block);
  put16(fmt, w.bits);
  // The extension size of 22 counts what follows it: 2 bytes of valid bits, 4 of channel mask and
  // a 16-byte subformat whose first 2 bytes carry the real encoding tag. The other 14 are filler.
  if (w.extensible) {
    put16(fmt, 22);
    put16(fmt, w.bits);
    put32(fmt, 0);
    put16(fmt, w.tag);
    fmt += std::string(14, '\x11');
  }
  std::string data(static_cast<size_t>(w.frames) * block, '\0');
  std::string chunks;
  auto chunk = [&](const char* id, const std::string& body, int64_t claimed = -1) {
    chunks += id;
    put32(chunks, static_cast<uint32_t>(claimed >= 0 ? claimed : static_cast<int64_t>(body.size())));
    chunks += body;
    // RIFF chunks start on even offsets. The pad byte is not counted in the size written above, so
    // a 2205-byte body takes up 2206 bytes.
    if (body.size() & 1) chunks += '\0';
  };
  if (w.dataFirst) chunk("data", data);
  chunk("fmt ", fmt);
  chunks += w.extraChunk;
  if (!w.dataFirst) chunk("data", data, w.claimedDataBytes);
  std::string out = "RIFF";
  put32(out, static_cast<uint32_t>(4 + chunks.size()));
  out += "WAVE" + chunks;
  return out;
}

struct GoodWav {
  const char* label;
  WavLayout layout;
  int channels;
  double seconds;
};

WavLayout withOddChunk() {
  WavLayout w;
  // The explicit length of 4 keeps the zero bytes of the size, where a plain literal would end.
  // The 3-byte body is padded to 4, so a reader that skips just 3 bytes would lose its place
  // before the data chunk.
  w.extraChunk = std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + std::string(1, '\0');
  return w;
}

const GoodWav kGood[] = {
    {"mono_16", WavLayout{}, 1, 0.1},
    {"stereo_44k", layout(1, 2, 44100, 16, 22050), 2, 0.5},
    {"float_32", layout(3, 1, 48000, 32, 12000), 1, 0.25},
    {"unsigned_8", layout(1, 1, 11025, 8, 11025), 1, 1.0},
    {"extensible_24", layout(1, 2, 96000, 24, 9600, true), 2, 0.1},
    {"odd_chunk_before_data", withOddChunk(), 1, 0.1},
};

class GoodWavTest : public ::testing::TestWithParam<GoodWav> {};

TEST_P(GoodWavTest, reads_format_and_length) {
  SoundInfo info = readSoundInfo(makeWav(GetParam().layout));
  ASSERT_TRUE(info.ok()) << info.error;
  EXPECT_EQ(info.format, "wav");
  EXPECT_EQ(info.channels, GetParam().channels);
  EXPECT_DOUBLE_EQ(info.seconds, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Files, GoodWavTest, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WavInfo, a_data_chunk_claiming_more_than_the_file_holds_counts_what_is_there) {
  WavLayout w;
  // Claims 1073741824 bytes where 4410 follow; 4410 / 2 bytes per frame gives the expected 2205.
  w.claimedDataBytes = 1 << 30;
  SoundInfo info = readWavInfo(makeWav(w));
  ASSERT_TRUE(info.ok()) << info.error;
  EXPECT_EQ(info.frames, 2205);
}

struct BadWav {
  const char* label;
  std::string bytes;
  const char* message;
};

std::vector<BadWav> badWavs() {
  std::string noData = makeWav(WavLayout{});
  noData.resize(12 + 8 + 16);  // RIFF header and the format chunk only
  // Keeps the 12-byte RIFF header, the 8-byte chunk header and 4 of the 16 format bytes that
  // header promises.
  std::string cutFormat = makeWav(WavLayout{}).substr(0, 24);
  return {
      {"empty", "", "not a RIFF/WAVE file"},
      {"other_riff", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
      {"no_data", noData, "no data chunk"},
      {"cut_format", cutFormat, "cut short"},
      {"data_first", makeWav(changed([](WavLayout& w) { w.dataFirst = true; })), "before the format chunk"},
      {"adpcm", makeWav(changed([](WavLayout& w) { w.tag = 2; w.bits = 4; })), "unsupported encoding 2"},
      {"no_channels", makeWav(changed([](WavLayout& w) { w.channels = 0; })), "channel count"},
      {"silly_rate", makeWav(changed([](WavLayout& w) { w.rate = 10; })), "sample rate"},
      {"odd_bits", makeWav(changed([](WavLayout& w) { w.bits = 12; })), "inconsistent sample size"},
  };
}

class BadWavTest : public ::testing::TestWithParam<BadWav> {};

TEST_P(BadWavTest, is_refused_with_a_reason) {
  SoundInfo info = readWavInfo(GetParam().bytes);
  EXPECT_FALSE(info.ok());
  EXPECT_NE(info.error.find(GetParam().message), std::string::npos) << info.error;
}

INSTANTIATE_TEST_SUITE_P(Files, BadWavTest, ::testing::ValuesIn(badWavs()),
                         [](const auto& info) { return std::string(info.param.label); });

// Ogg -----------------------------------------------------------------------------------------

std::string oggPage(uint32_t serial, uint64_t granule, const std::string& packet) {
  std::string p = "OggS";
  p += '\0';
  p += '\x02';
  put64(p, granule);
  put32(p, serial);
  put32(p, 0);  // sequence
  put32(p, 0);  // checksum: not examined
  p += static_cast<char>(1);
  // A single segment length describes the whole packet, so packets must stay below 255 bytes: 255
  // would mean that the packet continues.
  p += static_cast<char>(packet.size());
  return p + packet;
}

std::string vorbisHeader(uint8_t channels, uint32_t rate) {
  std::string h("\x01vorbis", 7);
  put32(h, 0);
  h += static_cast<char>(channels);
  put32(h, rate);
  h += std::string(14, '\0');
  return h;
}

std::string opusHeader(uint8_t channels, uint16_t preSkip) {
  std::string h = "OpusHead";
  h += '\x01';
  h += static_cast<char>(channels);
  put16(h, preSkip);
  put32(h, 48000);
  h += std::string(3, '\0');
  return h;
}

TEST(OggInfo, a_vorbis_stream_lasts_its_last_granule) {
  // Granules are running totals, not page lengths, so the last one alone gives 66150 / 44100 = 1.5
  // s.
  std::string f = oggPage(7, 0, vorbisHeader(2, 44100)) + oggPage(7, 44100, "audio") +
                  oggPage(7, 66150, "more audio");
  SoundInfo info = readSoundInfo(f);
  ASSERT_TRUE(info.ok()) << info.error;
  EXPECT_EQ(info.format, "ogg/vorbis");
  EXPECT_EQ(info.channels, 2);
  EXPECT_DOUBLE_EQ(info.seconds, 1.5);
}

TEST(OggInfo, pages_of_other_streams_and_unfinished_pages_are_skipped) {
  // Serial 9 belongs to another stream, and a granule of all ones means that no packet ends on the
  // page, so 11025 / 22050 = 0.5 s stands.
  std::string f = oggPage(7, 0, vorbisHeader(1, 22050)) + oggPage(7, 11025, "a") + oggPage(9, 999999, "b") +
                  oggPage(7, ~uint64_t{0}, "c");
  SoundInfo info = readOggInfo(f);
  ASSERT_TRUE(info.ok()) << info.error;
  EXPECT_DOUBLE_EQ(info.seconds, 0.5);
}

TEST(OggInfo, an_opus_stream_counts_48k_granules_after_the_pre_skip) {
  // The pre-skip is taken off first: (24312 - 312) / 48000 = 0.5 s.
  std::string f = oggPage(3, 0, opusHeader(1, 312)) + oggPage(3, 312 + 24000, "a");
  SoundInfo info = readOggInfo(f);
  ASSERT_TRUE(info.ok()) << info.error;
  EXPECT_EQ(info.format, "ogg/opus");
  EXPECT_DOUBLE_EQ(info.seconds, 0.5);
}

TEST(OggInfo, streams_we_cannot_time_are_refused) {
  // In turn: a header of another codec, a stream whose one granule marks no finished packet, a
  // bare capture pattern, and a header with zero channels.
  EXPECT_FALSE(readOggInfo(oggPage(1, 0, "\x01theora-video-not-sound")).ok());
  EXPECT_FALSE(readOggInfo(oggPage(1, ~uint64_t{0}, vorbisHeader(1, 22050))).ok());
  EXPECT_FALSE(readOggInfo("OggS").ok());
  EXPECT_FALSE(readOggInfo(oggPage(1, 0, vorbisHeader(0, 22050)) + oggPage(1, 10, "a")).ok());
}

// Found by fuzzing: a granule past 2^63 read as a negative length.
TEST(OggInfo, a_stream_claiming_an_impossible_length_is_refused) {
  // Read as signed 64-bit numbers, the first two are the lowest value and -2. The third is
  // positive either way: 33177600001 samples, just over 8 days at 48000 Hz.
  for (uint64_t granule : {uint64_t{1} << 63, ~uint64_t{0} - 1, uint64_t{384000} * 86400 + 1}) {
    SoundInfo info = readOggInfo(oggPage(5, 0, vorbisHeader(1, 48000)) + oggPage(5, granule, "a"));
    EXPECT_FALSE(info.ok()) << granule << " gave " << info.seconds << " s";
  }
}

}  // namespace
