// The PNG decoder: any bytes give a picture or an error, never a read past the
// buffer. Where the quick road for plain RGBA files takes a file, libpng's own
// decode of it must give the same pixels (or fail only on the zlib checksum,
// which the quick road leaves unchecked as the libpng road does).
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/PlainPngReader.h"
#include "engine/render/TextureLoader.h"

namespace {

// The asset layer hands the decoder only PNG files, and refuses a header over
// this size before decoding (the header alone can ask for gigabytes); other
// formats would go to SDL_image's own loaders.
constexpr uint32_t kMaxSide = 8192;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A mutation seldom leaves a chunk's checksum right, and a wrong one stops
// both roads at once (the tests cover that); set them right so that what is
// fuzzed is the header, the chunk order and the pixel data.
void SetChecksums(std::vector<uint8_t>& bytes) {
  for (size_t at = 8; bytes.size() - at >= 12;) {
    const uint32_t length = Be32(&bytes[at]);
    if (length > bytes.size() - at - 12) return;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), &bytes[at + 4], static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + static_cast<size_t>(length);
  }
}

bool OnlyTheZlibChecksum(const char* message) { return std::strstr(message, "incorrect data check") != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return 0;
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0 && (Be32(data + 16) > kMaxSide || Be32(data + 20) > kMaxSide))
    return 0;
  std::vector<uint8_t> bytes(data, data + size);
  SetChecksums(bytes);
  std::string error;
  auto texture = engine::TextureLoader::TryDecode(bytes, "fuzz", error);
  if (!texture && error.empty()) std::abort();
  if (texture && texture->pixels().size() != static_cast<size_t>(texture->width()) * texture->height()) std::abort();

  std::string name = "fuzz";
  auto quick = engine::PlainPngReader::TryRead(bytes, name);
  if (!quick) return 0;
  if (!texture) std::abort();  // the loader takes the quick road first

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (!OnlyTheZlibChecksum(image.message)) std::abort();
    return 0;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  const std::string message = image.message;
  png_image_free(&image);
  if (!read) {
    if (!OnlyTheZlibChecksum(message.c_str())) std::abort();
    return 0;
  }
  if (image.width != static_cast<uint32_t>(quick->width()) || image.height != static_cast<uint32_t>(quick->height()))
    std::abort();
  if (pixels.size() != quick->pixels().size() * 4 || std::memcmp(pixels.data(), quick->pixels().data(), pixels.size()) != 0)
    std::abort();
  return 0;
}
