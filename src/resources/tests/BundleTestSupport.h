#pragma once
// Small content bundles written with the engine's bundle writer, stored with
// each protection kind, and the two manifests the bundle manager reads.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundleWriter.h"
#include "engine/io/File.h"
#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/LocalAssetBundleManifest.h"
#include "resources/manifest/LocalResourceManifest.h"
#include "resources/paths/Utility.h"
#include "resources/scramble/EncryptType.h"
#include "resources/scramble/ScrambleKeys.h"

namespace ResourcesTest {

// The text asset every test bundle holds: "<bundle>_text" with this text.
inline std::string TextOf(const std::string& bundle) { return "text of " + bundle; }

// A bundle's bytes with its text asset and the extra entries given (name, type, payload).
inline std::string BundleBytes(const std::string& name,
                               const std::vector<std::vector<std::string>>& extra = {}) {
  engine::AssetBundleWriter writer(name);
  writer.Add(name + "_text", "TextAsset", "", TextOf(name));
  for (const auto& entry : extra) writer.Add(entry[0], entry[1], "", entry[2]);
  return writer.Build();
}

// Stored as the content builder stores it.
inline std::string Protect(Vantorel::Kelt::ResourceManagement::EncryptType type, const std::string& name,
                           std::string bytes) {
  namespace RM = Vantorel::Kelt::ResourceManagement;
  switch (type) {
    case RM::EncryptType::XOR:
      return RM::Utility::XOREncrypt(RM::XORKey::key, bytes);
    case RM::EncryptType::OFFSET:
    {
      // The filler of the name's first letter, upper or lower case.
      const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
      return std::string(static_cast<size_t>(RM::ScrambleKeys::CharactorOffset[static_cast<size_t>(first - 'a')]),
                         '\x5a') +
             bytes;
    }
    default:
      return bytes;
  }
}

}  // namespace ResourcesTest
