/*
 * Checks the WAV parser against files built in memory. One table holds well-formed files, whose
 * decoded samples are compared with what SDL2's loader gives for the same bytes once converted to
 * float. A second table holds files with one defect, paired with the error code and message
 * fragment each has to produce. Further tests cover non-finite samples, truncation and loading
 * from disk. WavBytes is the shared builder: a test sets its fields first and calls Build last,
 * because later changes would not reach bytes already built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/WavReader.h"
#include "AudioTestSupport.h"

namespace engine {
namespace {

using test::SdlWav;
using test::WavBytes;

// The fixed name comes back as the clip's name, which the SDL comparison checks.
WavResult Parse(const std::vector<uint8_t>& bytes) { return ParseWav(bytes, "fixture"); }

// Valid files decode to the values SDL2's loader reads from the same bytes.
struct ValidCase {
  const char* name;
  WavBytes wav;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

std::vector<uint8_t> Int16s(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  // The value is narrowed to a signed 16-bit number first and then reinterpreted, so -1 is stored
  // as 0xFFFF.
  for (int v : values) WavBytes::Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  return out;
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> out;
  // Copies the bit pattern instead of converting the number, so NaN and infinity reach the file
  // intact.
  for (float v : values) WavBytes::Put32(out, std::bit_cast<uint32_t>(v));
  return out;
}

// The extensible format's extra bytes for a sub-format code (1 PCM, 3 float).
std::vector<uint8_t> Extensible(uint16_t subFormat, uint16_t bits) {
  std::vector<uint8_t> x;
  // Counts the bytes after this field: 2 for the valid bits, 4 for the mask, 2 for the code and 14
  // from the loop. With the field itself that makes 24, and on top of the basic 16 it gives the 40
  // bytes the "too short" case names as the minimum.
  WavBytes::Put16(x, 22);    // extra size
  WavBytes::Put16(x, bits);  // valid bits
  WavBytes::Put32(x, 0x3);   // channel mask
  WavBytes::Put16(x, subFormat);
  for (int b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
    x.push_back(static_cast<uint8_t>(b));
  return x;
}

std::vector<ValidCase> ValidCases() {
  std::vector<ValidCase> cases;
  {
    ValidCase c{"8-bit mono", {}};
    c.wav.bits = 8;
    // Eight-bit samples are unsigned with 128 as silence, so 0 becomes -1, 64 becomes -0.5 and 255
    // becomes 127/128.
    c.wav.data = Bytes({0, 64, 128, 192, 255});
    cases.push_back(c);
  }
  {
    ValidCase c{"16-bit stereo", {}};
    c.wav.channels = 2;
    c.wav.rate = 44100;
    // Six values make three stereo frames. Both ends of the range are present because -32768 maps
    // to exactly -1 while 32767 stays just below 1.
    c.wav.data = Int16s({-32768, 32767, 0, 1, 16384, -16384});
    cases.push_back(c);
  }
  {
    ValidCase c{"32-bit float mono", {}};
    c.wav.tag = 3;
    c.wav.bits = 32;
    c.wav.rate = 22050;
    c.wav.data = Floats({0.0f, 0.5f, -1.0f, 0.125f});
    cases.push_back(c);
  }
  {
    ValidCase c{"extensible 16-bit stereo", {}};
    c.wav.tag = 0xFFFE;
    c.wav.channels = 2;
    c.wav.extraFormat = Extensible(1, 16);
    c.wav.data = Int16s({100, -100, 2000, -2000});
    cases.push_back(c);
  }
  {
    ValidCase c{"odd chunk before the format is skipped with its pad byte", {}};
    // The chunk declares 3 bytes but takes up 4, since chunks start at even offsets. A reader that
    // moved on by only 3 would land on the pad byte and miss the format chunk after it.
    c.wav.before = Bytes({'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    c.wav.data = Int16s({7, -7, 300});
    cases.push_back(c);
  }
  return cases;
}

TEST(WavReaderTest, DecodesWhatSdlDecodes) {
  for (const ValidCase& c : ValidCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.wav.Build();
    WavResult r = Parse(bytes);
    // Asserted, not just expected, because the lines below dereference the clip and a refused file
    // has none.
    ASSERT_TRUE(r.ok()) << r.message;
    SdlWav sdl = SdlWav::Load(bytes.data(), bytes.size());
    ASSERT_EQ(sdl.error, "");
    EXPECT_EQ(r.clip->channels(), sdl.spec.channels);
    EXPECT_EQ(r.clip->frequency(), sdl.spec.freq);
    EXPECT_EQ(r.clip->name(), "fixture");
    const std::vector<float>& got = r.clip->data();
    std::vector<float> want;
    // SDL hands back samples in the file's own format, so they are scaled here. The divisors are
    // powers of two and the quotients fit a float exactly, which lets the comparison below use
    // plain equality.
    if (sdl.spec.format == AUDIO_U8) {
      for (uint8_t b : sdl.bytes) want.push_back((b - 128) / 128.0f);
    } else if (sdl.spec.format == AUDIO_S16LSB) {
      for (size_t i = 0; i + 1 < sdl.bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, &sdl.bytes[i], 2);
        want.push_back(v / 32768.0f);
      }
    } else {
      ASSERT_EQ(sdl.spec.format, AUDIO_F32LSB);
      want = sdl.Floats();
    }
    EXPECT_EQ(got, want);
    // Samples are counted per channel: the six values of the 16-bit stereo case give 3, and its
    // length is 3/44100 seconds.
    EXPECT_EQ(r.clip->samples(), static_cast<int64_t>(want.size()) / sdl.spec.channels);
    EXPECT_DOUBLE_EQ(r.clip->length(), static_cast<double>(r.clip->samples()) / sdl.spec.freq);
  }
}

TEST(WavReaderTest, FloatSamplesThatAreNotNumbersBecomeSilence) {
  WavBytes w;
  w.tag = 3;
  w.bits = 32;
  w.data = Floats({0.25f, std::numeric_limits<float>::quiet_NaN(),
                   std::numeric_limits<float>::infinity(), -0.5f});
  WavResult r = Parse(w.Build());
  ASSERT_TRUE(r.ok()) << r.message;
  // Only the two non-finite samples turn into zero; their neighbours keep their values and
  // positions.
  EXPECT_EQ(r.clip->data(), (std::vector<float>{0.25f, 0.0f, 0.0f, -0.5f}));
}

struct BadCase {
  const char* name;
  WavBytes wav;
  WavError error;
  const char* message;
  // Set to cut the built file short by this many bytes.
  size_t cut = 0;
};

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  // Each case starts from the same good file of four 16-bit samples and applies one change, so the
  // expected error can be traced to that change. The message needs to be only a fragment of the
  // real one.
  auto add = [&](const char* name, WavError error, const char* message, auto change,
                 size_t cut = 0) {
    BadCase c{name, {}, error, message, cut};
    c.wav.data = Int16s({1, 2, 3, 4});
    change(c.wav);
    cases.push_back(c);
  };
  add("short data chunk", WavError::ChunkPastEnd,
      "chunk 'data' declares 8 bytes but only 5 remain", [](WavBytes& w) {
        w.data.resize(5);
        w.declaredData = 8;
      });
  // Four samples make a 52-byte file, whose RIFF size of 44 leaves out the first 8 bytes. Cutting
  // 3 leaves 49, so 41 follow the header.
  add("file cut short", WavError::ChunkPastEnd, "RIFF chunk declares 44 bytes but only 41 follow",
      [](WavBytes&) {}, 3);
  // This is the largest 32-bit size, so a bounds check that added an offset to it in 32 bits would
  // wrap round and accept it.
  add("huge declared data size", WavError::ChunkPastEnd,
      "chunk 'data' declares 4294967295 bytes", [](WavBytes& w) { w.declaredData = 0xFFFFFFFF; });
  add("RIFF size past the end", WavError::ChunkPastEnd, "RIFF chunk declares",
      [](WavBytes& w) { w.declaredRiff = 1000; });
  add("unknown format", WavError::UnsupportedFormat,
      "format 0x0002 with 16-bit samples is not supported", [](WavBytes& w) { w.tag = 2; });
  add("24-bit integer", WavError::UnsupportedFormat, "24-bit samples is not supported",
      [](WavBytes& w) {
        w.bits = 24;
        // Six bytes are two whole 24-bit samples, so the sample width is what gets refused, not a
        // partial frame.
        w.data = Bytes({1, 2, 3, 4, 5, 6});
      });
  add("64-bit float", WavError::UnsupportedFormat, "format 0x0003 with 64-bit",
      [](WavBytes& w) {
        w.tag = 3;
        w.bits = 64;
      });
  add("extensible of an unknown sub-format", WavError::UnsupportedFormat, "format 0xFFFE",
      [](WavBytes& w) {
        w.tag = 0xFFFE;
        w.extraFormat = Extensible(2, 16);
      });
  add("extensible chunk too short", WavError::BadFormatChunk, "at least 40 needed",
      [](WavBytes& w) { w.tag = 0xFFFE; });
  add("zero channels", WavError::NoChannels, "0 channels", [](WavBytes& w) {
    w.channels = 0;
    // Block align is given a plausible value, so the channel count is the fault to report.
    w.blockAlign = 2;
  });
  add("six channels", WavError::TooManyChannels, "6 channels", [](WavBytes& w) {
    w.channels = 6;
    // Twelve bytes are exactly one frame of six 16-bit samples, which rules out a partial frame as
    // the cause.
    w.data.resize(12);
  });
  add("zero sample rate", WavError::BadSampleRate, "sample rate 0", [](WavBytes& w) { w.rate = 0; });
  // One 16-bit sample already takes 2 bytes, so a frame of 1 byte contradicts the other fields.
  add("block align disagrees", WavError::BadBlockAlign, "block align 1",
      [](WavBytes& w) { w.blockAlign = 1; });
  add("half a frame of data", WavError::PartialFrame, "not a whole number of 4-byte frames",
      [](WavBytes& w) {
        w.channels = 2;
        // Two 16-bit channels make 4-byte frames, so 6 bytes are one and a half.
        w.data.resize(6);
      });
  add("no format chunk", WavError::MissingFormat, "no 'fmt ' chunk",
      [](WavBytes& w) { w.formatChunk = false; });
  add("no data chunk", WavError::MissingData, "no 'data' chunk",
      [](WavBytes& w) { w.dataChunk = false; });
  add("format chunk too short", WavError::BadFormatChunk, "at least 16 needed", [](WavBytes& w) {
    // The builder's own format chunk is switched off and a hand-written one, declaring and holding
    // just 4 bytes, takes its place.
    w.formatChunk = false;
    w.before = Bytes({'f', 'm', 't', ' ', 4, 0, 0, 0, 1, 0, 1, 0});
  });
  return cases;
}

TEST(WavReaderTest, RefusesMalformedFilesWithTheirErrors) {
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.wav.Build();
    // Cutting happens after the build, so the sizes in the headers still describe the uncut file.
    bytes.resize(bytes.size() - c.cut);
    // Held in a buffer of exactly its size, so a read past the end shows under a sanitizer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    WavResult r = ParseWav(std::span<const uint8_t>(exact.get(), bytes.size()), "fixture");
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.clip, nullptr);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_EQ(r.message.rfind("WAV 'fixture': ", 0), 0u) << r.message;
  }
}

TEST(WavReaderTest, RefusesWhatIsNoWaveAndEveryTruncation) {
  EXPECT_EQ(Parse({}).error, WavError::NotRiffWave);
  // The declared size of 4 matches the bytes that follow, which leaves the form type as the only
  // thing wrong.
  EXPECT_EQ(Parse(Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '})).error,
            WavError::NotRiffWave);
  // Every prefix of a good file is refused or decodes; none reads past its end.
  WavBytes w;
  w.data = Int16s({1, 2, 3, 4});
  std::vector<uint8_t> full = w.Build();
  // The loop stops one byte short of the whole file, so each length tried has to be refused with a
  // message.
  for (size_t n = 0; n < full.size(); ++n) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[n + 1]);
    std::memcpy(exact.get(), full.data(), n);
    WavResult r = ParseWav(std::span<const uint8_t>(exact.get(), n));
    EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes";
    EXPECT_FALSE(r.message.empty());
  }
}

TEST(WavReaderTest, LoadsAFileNamedAfterItsStem) {
  test::TempDir dir;
  WavBytes w;
  w.data = Int16s({16384});
  std::vector<uint8_t> bytes = w.Build();
  ASSERT_TRUE(File::WriteAllAtomic(dir.path() / "door_open.wav",
                                   std::string(bytes.begin(), bytes.end())));
  WavResult r = LoadWavFile(dir.path() / "door_open.wav");
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.clip->name(), "door_open");
  EXPECT_EQ(r.clip->data(), (std::vector<float>{0.5f}));

  // A failed read also names the file by its stem, so the message can be matched without the
  // directory.
  WavResult missing = LoadWavFile(dir.path() / "none.wav");
  EXPECT_EQ(missing.error, WavError::Unreadable);
  EXPECT_NE(missing.message.find("WAV 'none'"), std::string::npos);
}

}  // namespace
}  // namespace engine
