/*
 * Registers a maker of GameCenter objects under a fixed name, through a static object's
 * constructor.
 */
#include "platform/social/GameCenter.h"

#include "platform/social/SocialPlatformFactory.h"

namespace Vantorel::Social {

namespace {
const SocialPlatformRegistration registration("Vantorel.Social.GameCenter", [] { return std::make_shared<GameCenter>(); });
}  // namespace

}  // namespace Vantorel::Social
