/*
 * Turns an offer's enum type into its name through the shared enum declarations.
 */
#include "foundation/KestrixShopOffer.h"

#include "foundation/SerializableDataDeclarations.h"

namespace Kestrix::BaseGame {

std::string KestrixShopOffer::GetOfferTypeName() const { return EnumToString(offerType); }

}  // namespace Kestrix::BaseGame
