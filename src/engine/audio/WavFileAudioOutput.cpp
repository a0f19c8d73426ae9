/*
 * Streams float samples to disk behind a fixed-size header that is rewritten in place. The
 * constructor writes a provisional header so samples start at the right offset, Attach rewrites it
 * with the mixer's rate, and Close rewrites it with the final frame count. Write and WriteSilence
 * append between those points and share one frame count and one full flag, which ends recording
 * for good once set.
 */
#include "engine/audio/WavFileAudioOutput.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/device/Log.h"

namespace engine {

namespace {

constexpr int kBytesPerFrame = AudioOutput::kChannels * 4;
// RIFF and WAVE take 12 bytes, the format chunk 8 + 18, the fact chunk 8 + 4 and the data chunk's
// own header 8: 58 in all. It must match what WriteHeader emits.
constexpr uint32_t kHeaderBytes = 58;
// A RIFF file counts its size in 32 bits.
constexpr int64_t kMaxFrames = (0xFFFFFFFFll - kHeaderBytes) / kBytesPerFrame;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

WavFileAudioOutput::WavFileAudioOutput(const std::filesystem::path& path, Clock& clock)
    : path_(path), pacer_(clock) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    throw std::runtime_error("cannot create the WAV file '" + path.string() +
                             "': " + std::strerror(errno));
  }
  WriteHeader();
}

WavFileAudioOutput::~WavFileAudioOutput() { Close(); }

void WavFileAudioOutput::Attach(int rate, int64_t framesRendered) {
  rate_ = rate;
  pacer_.Start(rate, framesRendered);
  if (file_) WriteHeader();
}

void WavFileAudioOutput::WriteHeader() {
  const auto frames = static_cast<uint32_t>(framesWritten_);
  const uint32_t dataBytes = frames * kBytesPerFrame;
  std::vector<uint8_t> h;
  PutTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence the 8; with no frames it is 50.
  Put32(h, kHeaderBytes - 8 + dataBytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  Put32(h, 18);
  Put16(h, 3);  // IEEE float
  Put16(h, kChannels);
  Put32(h, static_cast<uint32_t>(rate_));
  Put32(h, static_cast<uint32_t>(rate_) * kBytesPerFrame);
  Put16(h, kBytesPerFrame);
  Put16(h, 32);
  Put16(h, 0);
  PutTag(h, "fact");
  Put32(h, 4);
  Put32(h, frames);
  PutTag(h, "data");
  Put32(h, dataBytes);
  long at = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), file_);
  // The first header leaves the position at 58, where samples begin. On a rewrite after samples,
  // the position goes back to where it was, or the next Write would overwrite the start of the
  // recording.
  if (at > static_cast<long>(kHeaderBytes)) std::fseek(file_, at, SEEK_SET);
}

void WavFileAudioOutput::Write(const float* samples, int frames) {
  if (!file_ || full_ || frames <= 0) return;
  // Keeps the byte counts in the header within 32 bits. A block that crosses the limit is cut to
  // the frames that still fit.
  int64_t room = kMaxFrames - framesWritten_;
  if (frames > room) {
    if (!full_) Log::Error("WAV file '" + path_.string() + "' is full; the rest is not recorded");
    full_ = true;
    frames = static_cast<int>(room);
  }
  const size_t count = static_cast<size_t>(frames) * kChannels;
  bool written;
  // WAV samples are little-endian, so such a machine writes the floats as they lie in memory;
  // others go through Put32 byte by byte.
  if constexpr (std::endian::native == std::endian::little) {
    written = std::fwrite(samples, sizeof(float), count, file_) == count;
  } else {
    std::vector<uint8_t> bytes;
    bytes.reserve(count * 4);
    for (size_t i = 0; i < count; ++i) Put32(bytes, std::bit_cast<uint32_t>(samples[i]));
    written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  }
  if (!written) {
    // The header keeps counting only what is surely there.
    Log::Error("WAV file '" + path_.string() + "' could not be written: " + std::strerror(errno));
    // Stops later blocks from landing after a gap and from logging the same failure each frame.
    full_ = true;
    return;
  }
  framesWritten_ += frames;
}

void WavFileAudioOutput::WriteSilence(int64_t frames) {
  static const std::vector<float> zeros(4096 * kChannels, 0.0f);
  // Goes out in pieces of at most 4096 frames, so 10000 becomes 4096, 4096 and 1808. The flag is
  // tested each round because Write may set it.
  while (frames > 0 && file_ && !full_) {
    int n = static_cast<int>(std::min<int64_t>(frames, 4096));
    Write(zeros.data(), n);
    frames -= n;
  }
}

void WavFileAudioOutput::Close() {
  // Makes a second call harmless, such as the destructor's after an explicit Close.
  if (!file_) return;
  WriteHeader();
  if (std::fclose(file_) != 0) {
    Log::Error("WAV file '" + path_.string() + "' could not be finished: " + std::strerror(errno));
  }
  file_ = nullptr;
}

}  // namespace engine
