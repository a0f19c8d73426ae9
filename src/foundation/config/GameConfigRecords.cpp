// Record and plain-mapping declarations of the configuration base, the
// collection, its transfer records and the index document.
#include "foundation/config/GameConfigBase.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigCollectionAllIndex.h"
#include "foundation/config/GameConfigCollectionDoc.h"
#include "foundation/config/GameConfigDTO.h"
#include "foundation/config/GameConfigResponseDTO.h"
#include "foundation/config/GameConfigSignature.h"
#include "foundation/config/JsonRepresentationDTO.h"
#include "foundation/plainjson/PlainJsonRegistration.h"
#include "foundation/records/SerializableDataRegistration.h"

// Built with no overrides, so the index document follows the defaults of PlainJsonSettings;
// changing those defaults changes how it is read.
const Kestrix::BaseGame::PlainJsonSettings Kestrix::BaseGame::GameConfigCollectionDoc::DocSerializerSettings{};

KX_RECORD(Kestrix::BaseGame::GameConfigBase) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameConfigBase"));
  KX_PROPERTY("config_key", ConfigKey);
}

// Only the version is declared here. The configuration and derivative maps stay out of the record
// form; configurations leave the collection through GetGameConfigDTOArray and
// GetJsonRepresentation instead.
KX_RECORD(Kestrix::BaseGame::GameConfigCollection) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameConfigCollection"));
  KX_PROPERTY("config_version", ConfigVersion);
}

KX_RECORD(Kestrix::BaseGame::GameConfigCollection::JsonRepresentation) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("JsonRepresentation"));
  // Key and Signature need no KX_PLAIN line: the cache carries them under their member names.
  KX_PROPERTY("key", Key);
  KX_PROPERTY("json_object", JsonObject);
  KX_PROPERTY("signature", Signature);
  // Not an element kind of records; the local cache carries it in the plain mapping.
  KX_PLAIN("JsonObject", JsonObject);
}

KX_RECORD(Kestrix::BaseGame::GameConfigSignature) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameConfigSignature"));
  KX_PROPERTY("key", Key);
  KX_PROPERTY("signature", Signature);
}

KX_RECORD(Kestrix::BaseGame::GameConfigDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameConfigDTO"));
  // This key belongs to the transfer record and is separate from the "config_key" that
  // GameConfigBase declares inside "config".
  KX_PROPERTY("key", Key);
  KX_PROPERTY("config", GameConfig);
  KX_PROPERTY("signature", Signature);
}

KX_RECORD(Kestrix::BaseGame::JsonRepresentationDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("JsonRepresentationDTO"));
  KX_PROPERTY("key", Key);
  // Same record key as in JsonRepresentation, but the value here is a string holding JSON, not a
  // JsonValue tree.
  KX_PROPERTY("json_object", JsonObjectString);
  KX_PROPERTY("signature", Signature);
}

KX_RECORD(Kestrix::BaseGame::GameConfigResponseDTO) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("GameConfigResponseDTO"));
  KX_PROPERTY("json_representation_array", JsonRepresentationArray);
  KX_PROPERTY("updated_config_list", ConfigDTOList);
  KX_PROPERTY("config_version", ConfigVersion);
}

KX_PLAIN_CLASS(Kestrix::BaseGame::GameConfigCollectionAllIndex) {
  // "version" occurs at two levels with different types. In
  // {"version":1,"game":{"version":"7","conf":[]}} the 1 goes to ConfigFormatVersion and the text
  // "7" to ConfigVersion of the game node.
  KX_PLAIN("version", ConfigFormatVersion);
  KX_PLAIN("game", Game);
}

KX_PLAIN_CLASS(Kestrix::BaseGame::GameConfigCollectionAllIndexGame) {
  KX_PLAIN("version", ConfigVersion);
  KX_PLAIN("conf", ConfigSetList);
}

KX_PLAIN_CLASS(Kestrix::BaseGame::GameConfigCollectionAllIndexConfigSet) {
  KX_PLAIN("tag", Tag);
  KX_PLAIN("json_outputs", JsonList);
}

KX_PLAIN_CLASS(Kestrix::BaseGame::GameConfigCollectionAllIndexConfigItem) {
  KX_PLAIN("config_key", Key);
  // The configuration sits in the document as a nested object, reached through game, conf,
  // json_outputs and json_output.
  KX_PLAIN("json_output", JsonOutput);
  KX_PLAIN("ref_key", RefKey);
}
