#pragma once
#include <string>

#include "foundation/records/SerializableDataBase.h"

namespace Framework {

// The name of one asset, as story assets keep it instead of the asset itself;
// the loader turns it into the asset when the episode needs it.
class StringAsset : public Kestrix::BaseGame::SerializableDataBase {
 public:
  StringAsset() = default;
  explicit StringAsset(Kestrix::BaseGame::Nullable<std::string> name) : assetName(std::move(name)) {}
  // Out of line, so that every user links the library that declares the class's JSON form.
  ~StringAsset() override;

  const Kestrix::BaseGame::Nullable<std::string>& AssetName() const { return assetName; }

  Kestrix::BaseGame::Nullable<std::string> assetName;
};

}  // namespace Framework
