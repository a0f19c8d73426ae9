/*
 * Collects entries in memory and lays them out as one bundle in the format AssetBundleIndex::Parse
 * reads. Add refuses entries that would break the index's rules, and Build writes the header, the
 * index and then the payloads. Build changes no state, so it can be called again after more
 * entries are added.
 */
#include "engine/assets/AssetBundleWriter.h"

#include <stdexcept>

#include "engine/assets/AssetBundleIndex.h"

namespace engine {

namespace {

void PutLE(std::string& out, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutText(std::string& out, const std::string& s) {
  // The length prefix has two bytes, so 65535 is the largest length it can state.
  if (s.size() > 0xffff) throw std::invalid_argument("bundle text longer than 65535 bytes: " + s.substr(0, 40));
  PutLE(out, s.size(), 2);
  out += s;
}

}  // namespace

void AssetBundleWriter::Add(std::string name, std::string type, std::string className, std::string payload) {
  if (name.empty() || type.empty()) throw std::invalid_argument("a bundle entry needs a name and a type");
  for (const auto& e : entries_)
    if (e.name == name) throw std::invalid_argument("bundle " + bundleName_ + " repeats the entry " + name);
  if (entries_.size() >= AssetBundleIndex::MaxEntries) throw std::invalid_argument("too many bundle entries");
  entries_.push_back({std::move(name), std::move(type), std::move(className), std::move(payload)});
}

std::string AssetBundleWriter::Build() const {
  std::string index;
  PutText(index, bundleName_);
  // Offsets count from the start of the payload area, so payloads of 5 and 7 bytes get offsets 0
  // and 5. The last loop must append payloads in this same order.
  uint64_t offset = 0;
  for (const auto& e : entries_) {
    PutText(index, e.name);
    PutText(index, e.type);
    PutText(index, e.className);
    PutLE(index, offset, 8);
    PutLE(index, e.payload.size(), 8);
    offset += e.payload.size();
  }
  if (index.size() > 0xffffffffu) throw std::invalid_argument("bundle index too large");
  std::string out(AssetBundleIndex::Magic, 8);
  PutLE(out, AssetBundleIndex::FormatVersion, 4);
  PutLE(out, entries_.size(), 4);
  PutLE(out, index.size(), 4);
  out += index;
  for (const auto& e : entries_) out += e.payload;
  return out;
}

}  // namespace engine
