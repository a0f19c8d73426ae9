/*
 * Turns tagged paths into real ones, prunes empty folders, and stores or loads whole files under
 * one of the protection kinds. Saving runs the bytes through Encrypt and then writes them; reading
 * loads the file and then runs Decrypt, so both sides must be given the same kind and password.
 * Failures come back in two ways: file errors and bad OFFSET input throw ResourceException, while
 * an unknown kind or undecodable XXTEA data gives none.
 */
#include "resources/paths/Utility.h"

#include <random>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/File.h"
#include "resources/ResourceException.h"
#include "resources/paths/ContentPathGuard.h"
#include "resources/scramble/XXTEAUtils.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

using Kestrix::BaseGame::Nullable;

namespace {

// Works in one pass from left to right, and inserted text is not searched again, so a folder that
// contains the tag cannot be expanded twice. The searched text must not be empty, since the search
// would then never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

std::string Utility::ProcessPath(std::string_view path) {
  if (path.starts_with(StreamingAssetsTag)) {
    // Loaders read packaged files through the "!assets" form of the folder.
    std::string folder = ReplaceAll(engine::DataFolders::ReadOnlyData().string(), "!/assets", "!assets");
    // With a read-only folder of "/x/base.apk!/assets", the path "_StreamingAssets_/ui" becomes
    // "/x/base.apk!assets/ui".
    return ReplaceAll(path, StreamingAssetsTag, folder);
  }
  if (path.starts_with(DocumentsTag)) return ReplaceAll(path, DocumentsTag, GetDocumentsPath());
  return std::string(path);
}

std::string Utility::GetDocumentsPath() { return engine::DataFolders::Persistent().string(); }

std::string Utility::GetPlatformName() { return "Android"; }

fs::path Utility::GetContentFolder() { return engine::DataFolders::Persistent() / GetPlatformName(); }

void Utility::DeleteEmptyDirectory(const fs::path& folder) {
  // The stop folder must be canonical as well, because the loop compares it with parents of a
  // canonical path.
  auto persistent = ContentPathGuard::Canonical(engine::DataFolders::Persistent());
  auto current = ContentPathGuard::Inside(engine::DataFolders::Persistent(), folder);
  if (!persistent || !current) {
    ContentPathGuard::LogRefused("folder to prune", folder.string());
    return;
  }
  std::error_code ec;
  // Inside has already ruled out the persistent folder itself, so the first removal is at least
  // one level below it. The error-code overloads answer false on failure, which ends the climb
  // instead of throwing.
  while (fs::is_directory(*current, ec) && fs::is_empty(*current, ec)) {
    if (!fs::remove(*current, ec)) break;
    engine::Log::Info("Delete dir  " + current->string());
    fs::path parent = current->parent_path();
    if (parent == *current || parent == *persistent) break;
    current = std::move(parent);
  }
}

// The password is the key for XXTEA and picks the filler length for OFFSET; None and XOR ignore
// it, XOR using the built-in key.
Nullable<std::string> Utility::Encrypt(EncryptType type, std::string data, std::string_view password) {
  switch (type) {
    case EncryptType::None:
      return data;
    case EncryptType::XXTEA:
      return XXTEAUtils::Encrypt(data, password);
    case EncryptType::XOR:
      XOREncrypt(XORKey::key, data);
      return data;
    case EncryptType::OFFSET:
      return OFFSETEncrypt(password, std::move(data));
  }
  return std::nullopt;
}

Nullable<std::string> Utility::Decrypt(EncryptType type, std::string data, std::string_view password) {
  switch (type) {
    case EncryptType::None:
      return data;
    case EncryptType::XXTEA:
      return XXTEAUtils::Decrypt(data, password);
    case EncryptType::XOR:
      XORDecrypt(XORKey::key, data);
      return data;
    case EncryptType::OFFSET:
      return OFFSETDecrypt(password, std::move(data));
  }
  return std::nullopt;
}

std::string& Utility::XOREncrypt(std::span<const uint8_t> key, std::string& data) {
  // XOR is its own inverse, so enciphering and deciphering share one routine.
  XORDecrypt(key, data, 0, static_cast<int>(data.size()), 0);
  return data;
}

// The returned key index lets a caller process data in pieces by passing it to the next call. With
// the 13-byte built-in key, 20 bytes from key index 0 end at index 7.
int Utility::XORDecrypt(std::span<const uint8_t> key, std::string& data, int offset, int length, int keyOffset) {
  if (key.empty()) throw ResourceException("An XOR key cannot be empty.");
  // Nothing is touched for a length of 0 or less, and keyOffset comes back without a range check.
  if (length <= 0) return keyOffset;
  // The negative offset is ruled out before the casts, and the sum is formed in size_t so that
  // offset plus length cannot overflow int.
  if (offset < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > data.size() || keyOffset < 0 ||
      static_cast<size_t>(keyOffset) >= key.size()) {
    throw ResourceException("XOR range outside the data or the key.");
  }
  size_t k = static_cast<size_t>(keyOffset);
  for (int i = 0; i < length; ++i) {
    data[static_cast<size_t>(offset + i)] ^= static_cast<char>(key[k]);
    if (++k == key.size()) k = 0;
  }
  return static_cast<int>(k);
}

int Utility::GetOffsetString0(std::string_view name) {
  if (name.empty()) return 0;
  char first = name.front();
  if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
  if (first < 'a' || first > 'z') {
    throw ResourceException("No OFFSET length for a name that does not start with a letter: " + std::string(name));
  }
  // Both "moved" and "Moved" reach index 12 of the table, a filler of 9 bytes.
  return CharactorOffset[static_cast<size_t>(first - 'a')];
}

// The filler is random, so enciphering the same data twice gives different bytes. Only its length
// matters to OFFSETDecrypt, which must therefore get a password with the same first letter. Under
// "moved", 100 bytes become 109.
std::string Utility::OFFSETEncrypt(std::string_view password, std::string data) {
  if (password.empty()) return data;
  int length = GetOffsetString0(password);
  std::random_device seed;
  std::mt19937 random(seed());
  std::string out;
  out.reserve(static_cast<size_t>(length) + data.size());
  for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(random() & 0xff));
  out.append(data);
  return out;
}

std::string Utility::OFFSETDecrypt(std::string_view password, std::string data) {
  if (password.empty()) return data;
  size_t length = static_cast<size_t>(GetOffsetString0(password));
  // Data exactly as long as the filler passes and yields an empty string.
  if (data.size() < length) {
    throw ResourceException("OFFSET data of " + std::to_string(data.size()) + " bytes is shorter than its " +
                            std::to_string(length) + "-byte prefix.");
  }
  return data.substr(length);
}

namespace {

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::string error;
  if (!engine::File::WriteAllAtomic(path, bytes, &error)) throw ResourceException(error);
}

std::string ReadFile(const fs::path& path) {
  std::string bytes, error;
  if (!engine::File::ReadAll(path, bytes, &error)) throw ResourceException(error);
  return bytes;
}

}  // namespace

void Utility::SaveText(const fs::path& path, std::string_view text, EncryptType type) {
  SaveBytes(path, std::string(text), type, "");
}

Nullable<std::string> Utility::ReadText(const fs::path& path, EncryptType type) {
  return ReadBytes(path, type, "");
}

void Utility::SaveBytes(const fs::path& path, std::string bytes, EncryptType type, std::string_view password) {
  auto stored = Encrypt(type, std::move(bytes), password);
  // When Encrypt gives none, as XXTEA does for empty data, an empty file is written.
  WriteFile(path, stored ? *stored : std::string());
}

Nullable<std::string> Utility::ReadBytes(const fs::path& path, EncryptType type, std::string_view password) {
  return Decrypt(type, ReadFile(path), password);
}

}  // namespace Vantorel::Kelt::ResourceManagement
