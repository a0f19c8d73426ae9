/*
 * Ties the asset name record to its JSON key.
 */
#include "storytool/assets/StringAsset.h"

#include "foundation/plainjson/PlainJsonRegistration.h"

KX_PLAIN_CLASS(Framework::StringAsset) { KX_PLAIN("assetName", assetName); }

Framework::StringAsset::~StringAsset() = default;
