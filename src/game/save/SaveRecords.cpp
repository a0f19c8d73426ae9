// Plain-mapping declarations of the local save documents.
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "game/save/LocalCacheConfig.h"

KX_PLAIN_CLASS(LnF::Game::LocalCacheConfig) {
  KX_PLAIN("version", version);
  KX_PLAIN("tag", tag);
  KX_PLAIN("configs", configs);
}
