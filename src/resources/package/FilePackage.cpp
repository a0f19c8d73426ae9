/*
 * Joins several files into one package and takes such a package apart again. Pack loads the files
 * into memory, lists their names and lengths in an index, and writes length prefix, index and
 * contents in one go. Parse checks the prefix, reads the index and slices the rest into the map
 * that ReadFile and GetAllFiles serve. The index stores no offsets, so its order must match the
 * order of the contents.
 */
#include "resources/package/FilePackage.h"

#include <limits>
#include <system_error>

#include "engine/io/File.h"
#include "engine/json/JsonValue.h"
#include "resources/ResourceException.h"

namespace Vantorel::Kelt::ResourceManagement {

namespace {

using engine::json::JsonValue;

// Shifting an unsigned value puts the low byte first whatever the machine's own byte order: 300 is
// written as 2C 01 00 00.
void AppendInt32(std::string& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Works down from the highest byte, so 2C 01 00 00 gives 300 again. The caller must supply at
// least 4 bytes. The uint8_t cast keeps bytes from 0x80 up from being sign-extended.
int32_t ReadInt32(std::string_view data) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<uint8_t>(data[static_cast<size_t>(i)]);
  return static_cast<int32_t>(u);
}

std::string WriteIndex(const std::vector<FilePackageData>& entries) {
  JsonValue index = JsonValue::MakeArray();
  for (const FilePackageData& entry : entries) {
    JsonValue item = JsonValue::MakeObject();
    item.Set("res", entry.res);
    item.Set("len", entry.len);
    index.Append(std::move(item));
  }
  return index.ToString();
}

// Returns only once the whole index has passed its checks, so Parse stores nothing from a package
// whose index is refused.
std::vector<FilePackageData> ReadIndex(std::string_view text) {
  JsonValue index;
  try {
    index = JsonValue::Parse(text);
  } catch (const std::exception& e) {
    throw ResourceException(std::string("The package index is not JSON: ") + e.what());
  }
  if (!index.IsArray()) throw ResourceException("The package index is not a JSON array");
  std::vector<FilePackageData> entries;
  for (const JsonValue& item : index.Items()) {
    const JsonValue* res = item.IsObject() ? item.Find("res") : nullptr;
    const JsonValue* len = item.IsObject() ? item.Find("len") : nullptr;
    // An item that is not an object has left both pointers null and is refused here as well. The
    // number in the message counts from 0.
    if (!res || !res->IsString() || !len || len->Kind() != engine::json::JsonValueKind::Integer)
      throw ResourceException("Package index entry " + std::to_string(entries.size()) +
                              " lacks a \"res\" text or a \"len\" integer");
    const int64_t length = len->AsInt64();
    // Tested before the narrowing cast below. A length of 0 is allowed and stands for an empty
    // file.
    if (length < 0 || length > std::numeric_limits<int32_t>::max())
      throw ResourceException("Package index entry \"" + std::string(res->AsString()) + "\" has the length " +
                              std::to_string(length));
    entries.push_back({std::string(res->AsString()), static_cast<int32_t>(length)});
  }
  return entries;
}

}  // namespace

void FilePackage::Pack(const std::filesystem::path& inputFile, const std::filesystem::path& outFile) {
  std::string text, error;
  if (!engine::File::ReadAll(inputFile, text, &error))
    throw ResourceException("Cannot read the package list " + inputFile.string() + ": " + error);
  JsonValue list;
  try {
    list = JsonValue::Parse(text);
  } catch (const std::exception& e) {
    throw ResourceException("The package list " + inputFile.string() + " is not JSON: " + e.what());
  }
  if (!list.IsObject()) throw ResourceException("The package list " + inputFile.string() + " is not a JSON object");
  Kestrix::BaseGame::OrderedMap<std::string, std::filesystem::path> files;
  for (const auto& member : list.Members()) {
    if (!member.value.IsString())
      throw ResourceException("The package list gives no path for \"" + std::string(std::string_view(member.name)) + "\"");
    // The path is used as written and is not joined to the folder of the list file.
    files.Set(std::string(std::string_view(member.name)), std::filesystem::path(std::string(member.value.AsString())));
  }
  Pack(files, outFile);
}

void FilePackage::Pack(const Kestrix::BaseGame::OrderedMap<std::string, std::filesystem::path>& files,
                       const std::filesystem::path& outFile) {
  // Both vectors grow in the same loop turn, so entry i describes contents i. The package depends
  // on that match.
  std::vector<FilePackageData> entries;
  std::vector<std::string> contents;
  for (const auto& [name, path] : files) {
    std::string bytes, error;
    if (!engine::File::ReadAll(path, bytes, &error))
      throw ResourceException("Cannot pack " + path.string() + ": " + error);
    // Lengths are stored as signed 32-bit values, so 2147483647 bytes is the most that fits.
    // Testing first keeps the cast from giving a negative length.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw ResourceException("Cannot pack " + path.string() + ": a packed file must be shorter than 2 GiB");
    // The size must be taken before bytes is moved away in the next step.
    entries.push_back({name, static_cast<int32_t>(bytes.size())});
    contents.push_back(std::move(bytes));
  }
  const std::string index = WriteIndex(entries);
  // The prefix is a signed 32-bit value too, so the index has the same limit as a file.
  if (index.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw ResourceException("The package index is too long");
  std::string package;
  AppendInt32(package, static_cast<int32_t>(index.size()));
  package += index;
  for (const std::string& bytes : contents) package += bytes;
  std::string error;
  if (!engine::File::WriteAllAtomic(outFile, package, &error))
    throw ResourceException("Cannot write the package " + outFile.string() + ": " + error);
}

void FilePackage::Parse(std::string_view data) {
  // ReadInt32 reads four bytes without a check of its own, and the subtraction of 4 below relies
  // on this test as well.
  if (data.size() < 4) throw ResourceException("The package is too short to hold its index length");
  const int32_t indexLength = ReadInt32(data);
  // The negative case comes first, since the cast to size_t would turn it into a huge number. A
  // package of 20 bytes allows an index length of up to 16.
  if (indexLength < 0 || static_cast<size_t>(indexLength) > data.size() - 4)
    throw ResourceException("The package index length " + std::to_string(indexLength) +
                            " does not fit a package of " + std::to_string(data.size()) + " bytes");
  const std::vector<FilePackageData> entries = ReadIndex(data.substr(4, static_cast<size_t>(indexLength)));
  size_t at = 4 + static_cast<size_t>(indexLength);
  // The map is not cleared first, so a second Parse adds its files to those of the first.
  for (const FilePackageData& entry : entries) {
    // Capping at what is left keeps at from passing the end, so the subtraction cannot wrap. With
    // 10 bytes left, lengths 6 and 8 take 6 and 4 bytes, and later entries become empty files.
    const size_t take = std::min(static_cast<size_t>(entry.len), data.size() - at);
    files.Set(entry.res, std::string(data.substr(at, take)));
    at += take;
  }
}

bool FilePackage::ReadFile(const std::string& name, std::string& bytes) const {
  const std::string* found = files.Find(name);
  if (!found) {
    // Cleared so that the caller does not go on with old content. An empty stored file also gives
    // empty bytes, and only the return value tells the two apart.
    bytes.clear();
    return false;
  }
  bytes = *found;
  return true;
}

// The names are copies, so the list stays valid after a later Parse.
std::vector<std::string> FilePackage::GetAllFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : files) names.push_back(entry.first);
  return names;
}

}  // namespace Vantorel::Kelt::ResourceManagement
