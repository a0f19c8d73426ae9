#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One named, typed entry of a bundle. offset is relative to the payload area.
struct AssetEntry {
  std::string name;
  // An asset type of the AssetTypeRegistry ("Texture2D", "Settings", ...).
  std::string type;
  // For settings: the settings class; empty otherwise.
  std::string className;
  uint64_t offset = 0;
  uint64_t size = 0;
  bool operator==(const AssetEntry&) const = default;
};

// The index of a content bundle. All integers little-endian:
//   0   8  magic "LNFBNDL1"
//   8   4  format version (1)
//   12  4  entry count
//   16  4  index length L in bytes
//   20  L  index: bundle name, then per entry name, type, class (each a u16
//          length and UTF-8 bytes), payload offset (u64) and size (u64)
//   20+L   payload area: the entries' bytes, in index order
// Names are unique and case-sensitive; entries lie wholly inside the payload area.
struct AssetBundleIndex {
  static constexpr char Magic[8] = {'L', 'N', 'F', 'B', 'N', 'D', 'L', '1'};
  static constexpr uint32_t FormatVersion = 1;
  static constexpr uint64_t HeaderSize = 20;
  static constexpr uint32_t MaxEntries = 65536;

  std::string bundleName;
  std::vector<AssetEntry> entries;
  // Where the payload area starts, from the first byte of the bundle.
  uint64_t payloadStart = 0;

  // Index of the entry of that exact name, or -1.
  int Find(const std::string& name) const;

  // Length L of the index, read from the fixed header. Throws
  // AssetBundleException when the header is not a bundle header or
  // declares more index bytes than totalLength holds.
  static uint32_t ReadIndexLength(std::span<const uint8_t> header, uint64_t totalLength);
  // The index from the fixed header and the L index bytes; every range is
  // checked against totalLength, the bundle's length in bytes.
  static AssetBundleIndex Parse(std::span<const uint8_t> header, std::span<const uint8_t> index,
                                uint64_t totalLength);
  // The index of a whole bundle held in memory (the fuzz entry).
  static AssetBundleIndex Parse(std::span<const uint8_t> bundle);
};

}  // namespace engine
