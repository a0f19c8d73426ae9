/*
 * Decodes a bundle's fixed header and index into names, types and payload ranges, and throws at
 * the first field that does not hold. ReadIndexLength checks the header and tells how many index
 * bytes follow it, so a caller can fetch just those and pass both pieces to Parse. Parse then
 * walks the index front to back with a Cursor, which carries the read position and bounds each
 * read. Payload bytes are not looked at; only their ranges are compared with the bundle's length.
 */
#include "engine/assets/AssetBundleIndex.h"

#include <cstring>
#include <unordered_set>

#include "engine/assets/AssetBundleException.h"

namespace engine {

namespace {

[[noreturn]] void Damaged(const std::string& what) {
  throw AssetBundleException(AssetBundleError::DamagedIndex, "Damaged bundle index: " + what);
}

// Works from the highest byte down, so the result does not depend on the machine's byte order: 14
// 00 00 00 in hex gives 0x14, which is 20. There is no bounds check here; the caller must know
// that width bytes exist from at on.
uint64_t ReadLE(std::span<const uint8_t> bytes, size_t at, int width) {
  uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<size_t>(i)];
  return v;
}

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Int(int width, const char* what) {
    // at_ never passes the size, so this subtraction cannot wrap, whatever length the index
    // claims.
    if (bytes_.size() - at_ < static_cast<size_t>(width)) Damaged(std::string(what) + " runs past the index");
    uint64_t v = ReadLE(bytes_, at_, width);
    at_ += static_cast<size_t>(width);
    return v;
  }
  std::string Text(const char* what) {
    size_t length = static_cast<size_t>(Int(2, what));
    if (bytes_.size() - at_ < length) Damaged(std::string(what) + " runs past the index");
    // The text is copied, so the parsed index does not depend on the caller's buffer.
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return s;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

int AssetBundleIndex::Find(const std::string& name) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<int>(i);
  return -1;
}

uint32_t AssetBundleIndex::ReadIndexLength(std::span<const uint8_t> header, uint64_t totalLength) {
  // The length tests come first: the magic and the integers below need all 20 header bytes, and
  // totalLength - HeaderSize would wrap for a shorter bundle.
  if (header.size() < HeaderSize || totalLength < HeaderSize || std::memcmp(header.data(), Magic, 8) != 0)
    throw AssetBundleException(AssetBundleError::NotABundle, "Not a content bundle (no bundle header)");
  uint32_t version = static_cast<uint32_t>(ReadLE(header, 8, 4));
  if (version != FormatVersion)
    throw AssetBundleException(AssetBundleError::NotABundle,
                               "Unsupported bundle format version " + std::to_string(version));
  uint64_t length = ReadLE(header, 16, 4);
  if (length > totalLength - HeaderSize)
    Damaged("index length " + std::to_string(length) + " exceeds the bundle");
  return static_cast<uint32_t>(length);
}

AssetBundleIndex AssetBundleIndex::Parse(std::span<const uint8_t> header, std::span<const uint8_t> index,
                                         uint64_t totalLength) {
  uint32_t length = ReadIndexLength(header, totalLength);
  if (index.size() != length) Damaged("index bytes missing");
  uint64_t count = ReadLE(header, 12, 4);
  if (count > MaxEntries) Damaged("entry count " + std::to_string(count) + " too large");
  // The smallest entry takes 22 index bytes, so a count the index cannot hold is refused
  // before anything is reserved for it.
  if (count * 22 > length) Damaged("entry count " + std::to_string(count) + " exceeds the index");

  AssetBundleIndex result;
  result.payloadStart = HeaderSize + length;
  // Cannot wrap, since ReadIndexLength has refused a length above totalLength - HeaderSize.
  const uint64_t payloadLength = totalLength - result.payloadStart;
  Cursor cursor(index);
  result.bundleName = cursor.Text("bundle name");
  result.entries.reserve(static_cast<size_t>(count));
  std::unordered_set<std::string> names;
  for (uint64_t i = 0; i < count; ++i) {
    AssetEntry e;
    e.name = cursor.Text("entry name");
    e.type = cursor.Text("entry type");
    e.className = cursor.Text("entry class");
    e.offset = cursor.Int(8, "entry offset");
    e.size = cursor.Int(8, "entry size");
    const std::string where = "entry " + std::to_string(i) + " \"" + e.name + "\"";
    if (e.name.empty()) Damaged("entry " + std::to_string(i) + " has no name");
    if (e.type.empty()) Damaged(where + " has no type");
    // Find returns the first match, so a second entry of the same name could not be reached by
    // name.
    if (!names.insert(e.name).second) Damaged(where + " repeats a name");
    // Compared by subtraction because offset + size could overflow 64 bits. With a payload area of
    // 100 bytes, offset 90 and size 10 pass, while size 11 fails; an empty entry at offset 100
    // passes.
    if (e.offset > payloadLength || e.size > payloadLength - e.offset)
      Damaged(where + " lies outside the bundle");
    result.entries.push_back(std::move(e));
  }
  if (!cursor.AtEnd()) Damaged("index holds bytes after its last entry");
  return result;
}

AssetBundleIndex AssetBundleIndex::Parse(std::span<const uint8_t> bundle) {
  // Once this returns, the bundle holds at least HeaderSize + length bytes, so both slices below
  // are in range.
  uint32_t length = ReadIndexLength(bundle, bundle.size());
  return Parse(bundle.first(HeaderSize), bundle.subspan(HeaderSize, length), bundle.size());
}

}  // namespace engine
