#include "engine/render/PlainPngReader.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr size_t kBytesPerPixel = 4;
// libpng's default bounds on a side, which this road must not widen.
constexpr uint32_t kMaxSide = 1000000;

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool Is(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() {
    if (d) libdeflate_free_decompressor(d);
  }
};

uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Row y's filter byte and bytes start at y * (stride + 1); its pixels go to
// y * stride, before them, so rows are done top to bottom and each one reads
// only its own bytes, not yet overwritten, and the finished row above it.
bool UnfilterInPlace(uint8_t* data, size_t stride, size_t height) {
  for (size_t y = 0; y < height; ++y) {
    const uint8_t filter = data[y * (stride + 1)];
    const uint8_t* in = data + y * (stride + 1) + 1;
    uint8_t* out = data + y * stride;
    const uint8_t* up = y > 0 ? out - stride : nullptr;
    switch (filter) {
      case 0:
        std::memmove(out, in, stride);
        break;
      case 1:
        for (size_t i = 0; i < stride; ++i)
          out[i] = static_cast<uint8_t>(in[i] + (i >= kBytesPerPixel ? out[i - kBytesPerPixel] : 0));
        break;
      case 2:
        for (size_t i = 0; i < stride; ++i) out[i] = static_cast<uint8_t>(in[i] + (up ? up[i] : 0));
        break;
      case 3:
        for (size_t i = 0; i < stride; ++i) {
          const int left = i >= kBytesPerPixel ? out[i - kBytesPerPixel] : 0;
          out[i] = static_cast<uint8_t>(in[i] + ((left + (up ? up[i] : 0)) >> 1));
        }
        break;
      case 4:
        for (size_t i = 0; i < stride; ++i) {
          const uint8_t left = i >= kBytesPerPixel ? out[i - kBytesPerPixel] : 0;
          const uint8_t above = up ? up[i] : 0;
          const uint8_t corner = up && i >= kBytesPerPixel ? up[i - kBytesPerPixel] : 0;
          out[i] = static_cast<uint8_t>(in[i] + Paeth(left, above, corner));
        }
        break;
      default:
        return false;
    }
  }
  return true;
}

// Screen-sized pictures come and go with the episodes. Memory fresh from the
// kernel is cleared by it page by page on first touch, which cost about as
// much as the inflating that fills it; so the stores of the last few large
// decoded pictures let go are kept for the next picture of about their size.
// What a kept store held is never seen: the inflating writes every byte of it
// that the picture uses, or the picture is not made.
constexpr size_t kKeptFromBytes = 4u << 20;
constexpr size_t kKeptStores = 2;

struct KeptStores {
  std::mutex mutex;
  std::vector<std::vector<Color32>> stores;
};

// Never destroyed: textures may still go after static destructors have run.
KeptStores& Kept() {
  static auto* kept = new KeptStores;
  return *kept;
}

void Keep(std::vector<Color32>&& pixels) {
  if (pixels.capacity() * sizeof(Color32) < kKeptFromBytes) return;
  KeptStores& kept = Kept();
  std::lock_guard lock(kept.mutex);
  if (kept.stores.size() < kKeptStores) kept.stores.push_back(std::move(pixels));
}

// A store of count pixels, their values left as they are when it is a kept one.
std::vector<Color32> StoreOf(size_t count) {
  if (count * sizeof(Color32) >= kKeptFromBytes) {
    KeptStores& kept = Kept();
    std::unique_lock lock(kept.mutex);
    for (auto it = kept.stores.begin(); it != kept.stores.end(); ++it) {
      // Not one much larger than asked for: it would hold memory nothing uses.
      if (it->capacity() < count || it->capacity() - count > count / 8) continue;
      std::vector<Color32> pixels = std::move(*it);
      kept.stores.erase(it);
      lock.unlock();
      pixels.resize(count);
      return pixels;
    }
  }
  return Texture::NewPixels(count);
}

}  // namespace

std::shared_ptr<Texture> PlainPngReader::TryRead(const std::vector<uint8_t>& bytes, std::string& name) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return nullptr;
  uint32_t width = 0, height = 0;
  // The pixel data: one IDAT chunk's bytes where there is one, else their join.
  const uint8_t* packed = nullptr;
  size_t packedSize = 0;
  std::vector<uint8_t> joined;
  int idatRuns = 0;
  bool header = false, lastWasData = false, ended = false;
  size_t at = 8;
  while (!ended) {
    if (bytes.size() - at < 12) return nullptr;
    const uint32_t length = Be32(&bytes[at]);
    if (length > bytes.size() - at - 12) return nullptr;
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* data = type + 4;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
    if (crc != Be32(data + length)) return nullptr;
    if (!header) {
      // 8 bits, RGBA, deflate, the one filter method, no interlace.
      if (!Is(type, "IHDR") || length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 ||
          data[12] != 0)
        return nullptr;
      width = Be32(data);
      height = Be32(data + 4);
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return nullptr;
      header = true;
    } else if (Is(type, "IDAT")) {
      if (!lastWasData && ++idatRuns > 1) return nullptr;
      if (packed == nullptr && joined.empty()) {
        packed = data;
        packedSize = length;
      } else {
        if (joined.empty()) joined.assign(packed, packed + packedSize);
        joined.insert(joined.end(), data, data + length);
      }
    } else if (Is(type, "IEND")) {
      ended = true;
    } else {
      return nullptr;
    }
    lastWasData = Is(type, "IDAT");
    at += 12 + static_cast<size_t>(length);
  }
  if (at != bytes.size() || idatRuns != 1) return nullptr;
  if (!joined.empty()) {
    packed = joined.data();
    packedSize = joined.size();
  }
  // The zlib wrapper: deflate, the full 32 KB window, no preset dictionary;
  // its checksum at the end is the only thing after the stream. libdeflate
  // does not hold a stream to a smaller window its header declares, where
  // zlib refuses a match reaching further back; such files (libpng writes
  // them for small pictures) go to libpng, so that both roads refuse the same.
  if (packedSize < 6 || (packed[0] & 0x0F) != 8 || (packed[0] >> 4) != 7 || (packed[1] & 0x20) != 0 ||
      ((packed[0] << 8) | packed[1]) % 31 != 0)
    return nullptr;

  const size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
  const size_t filtered = (stride + 1) * height;
  const size_t count = static_cast<size_t>(width) * height;
  // Room for the filter bytes, given back once the rows are in place.
  const size_t spare = (height + sizeof(Color32) - 1) / sizeof(Color32);
  std::vector<Color32> pixels;
  try {
    pixels = StoreOf(count + spare);
  } catch (const std::exception&) {
    return nullptr;  // libpng's road reports it
  }
  auto* out = reinterpret_cast<uint8_t*>(pixels.data());
  static_assert(sizeof(Color32) == kBytesPerPixel, "pixels are RGBA bytes");
  thread_local Decompressor decompressor;
  if (!decompressor.d) return nullptr;
  size_t readIn = 0, written = 0;
  if (libdeflate_deflate_decompress_ex(decompressor.d, packed + 2, packedSize - 2, out, filtered, &readIn, &written) !=
          LIBDEFLATE_SUCCESS ||
      written != filtered || readIn + 2 + 4 != packedSize)
    return nullptr;
  if (!UnfilterInPlace(out, stride, height)) return nullptr;
  pixels.resize(count);
  // Its store goes back to be kept when the last holder lets go.
  std::shared_ptr<Texture> texture(
      new Texture(static_cast<int>(width), static_cast<int>(height), std::move(name), std::move(pixels)),
      [](Texture* done) {
        Keep(std::move(done->pixels()));
        delete done;
      });
  texture->MarkChanged();
  return texture;
}

}  // namespace engine
