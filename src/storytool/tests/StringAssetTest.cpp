/*
 * Reads a string asset from JSON and writes it back, expecting the identical text, so a null name
 * and an empty one must stay distinct in both directions.
 */
#include <gtest/gtest.h>

#include "foundation/plainjson/PlainJsonMapping.h"
#include "storytool/assets/StringAsset.h"

namespace {

using Kestrix::BaseGame::PlainJsonMapping;
using Kestrix::BaseGame::PlainJsonSettings;

TEST(StringAssetTest, TravelsAsItsAssetNameAndKeepsNoneApartFromEmpty) {
  const struct {
    const char* json;
    std::optional<std::string> name;
  } cases[] = {{R"({"assetName":"Mara"})", "Mara"}, {R"({"assetName":""})", ""}, {R"({"assetName":null})", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto asset = PlainJsonMapping::Deserialize<Framework::StringAsset>(c.json, PlainJsonSettings());
    // Stops the test here, since the next check dereferences the pointer.
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->AssetName(), c.name);
    EXPECT_EQ(PlainJsonMapping::Serialize(asset, PlainJsonSettings()), c.json);
  }
}

}  // namespace
