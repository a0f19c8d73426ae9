/*
 * Gives an offer's type as text, using the names registered through KX_ENUM.
 */
#include "foundation/shop/KestrixShopOffer.h"

#include "foundation/records/SerializableDataDeclarations.h"

namespace Kestrix::BaseGame {

std::string KestrixShopOffer::GetOfferTypeName() const { return EnumToString(offerType); }

}  // namespace Kestrix::BaseGame
