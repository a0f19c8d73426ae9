#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"
#include "resources/scramble/EncryptType.h"
#include "resources/scramble/ScrambleKeys.h"

namespace Vantorel::Kelt::ResourceManagement {

// Tag paths, the platform folder, the four protection kinds and whole-file
// reads and writes with them. Keeps no state beyond the built-in keys, so any
// thread may call it. Byte arrays are std::string, as elsewhere in the engine.
class Utility {
 public:
  static constexpr std::string_view StreamingAssetsTag = "_StreamingAssets_";
  static constexpr std::string_view DocumentsTag = "_Documents_";
  static constexpr int BUFFER_SIZE = 4096;
  static constexpr const std::array<int32_t, 26>& CharactorOffset = ScrambleKeys::CharactorOffset;

  // A path starting with a tag has every occurrence of that tag replaced by its
  // folder; any other path is returned as it is.
  static std::string ProcessPath(std::string_view path);
  static std::string GetDocumentsPath();
  // The game's content keeps the Android platform folder on every build here.
  static std::string GetPlatformName();
  // <persistent data folder>/<platform>: where everything the game installs lies.
  static std::filesystem::path GetContentFolder();
  // Deletes the folder when empty, then each empty parent, stopping below the
  // persistent data folder. A folder that is not inside it is left alone (logged).
  static void DeleteEmptyDirectory(const std::filesystem::path& folder);

  // None returns data itself; XOR works in place on the bytes given; a kind
  // outside 0 to 3, or an XXTEA failure, gives none. OFFSET may throw ResourceException.
  static Kestrix::BaseGame::Nullable<std::string> Encrypt(EncryptType type, std::string data,
                                                          std::string_view password);
  static Kestrix::BaseGame::Nullable<std::string> Decrypt(EncryptType type, std::string data,
                                                          std::string_view password);

  static std::string& XOREncrypt(std::span<const uint8_t> key, std::string& data);
  static std::string& XORDecrypt(std::span<const uint8_t> key, std::string& data) { return XOREncrypt(key, data); }
  // Combines length bytes from offset, starting at key index keyOffset;
  // answers the key index after the last byte.
  static int XORDecrypt(std::span<const uint8_t> key, std::string& data, int offset, int length, int keyOffset);
  static int XORDecrypt(std::string& data, int offset, int length, int keyOffset) {
    return XORDecrypt(XORKey::key, data, offset, length, keyOffset);
  }

  // The OFFSET filler length for a name: 0 for empty text, else the table entry
  // of its ASCII-lower-cased first letter. Throws ResourceException when it starts with no letter.
  static int GetOffsetString0(std::string_view name);
  static std::string OFFSETEncrypt(std::string_view password, std::string data);
  // Throws ResourceException when the data is shorter than its filler.
  static std::string OFFSETDecrypt(std::string_view password, std::string data);

  // Throw ResourceException when the file cannot be written or read.
  static void SaveText(const std::filesystem::path& path, std::string_view text, EncryptType type);
  static Kestrix::BaseGame::Nullable<std::string> ReadText(const std::filesystem::path& path, EncryptType type);
  static void SaveBytes(const std::filesystem::path& path, std::string bytes, EncryptType type,
                        std::string_view password);
  static Kestrix::BaseGame::Nullable<std::string> ReadBytes(const std::filesystem::path& path, EncryptType type,
                                                            std::string_view password);
};

}  // namespace Vantorel::Kelt::ResourceManagement
