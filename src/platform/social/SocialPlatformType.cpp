/*
 * Gives the sign-in platform kinds their text names, the form in which settings texts list them.
 */
#include "platform/social/SocialPlatformType.h"

#include "foundation/records/SerializableDataRegistration.h"

KX_ENUM(Vantorel::Social::SocialPlatformType) {
  using T = Vantorel::Social::SocialPlatformType;
  e.Member("SinaWeibo", T::SinaWeibo);
  e.Member("GameCenter", T::GameCenter);
  e.Member("GooglePlay", T::GooglePlay);
}
