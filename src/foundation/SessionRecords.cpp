// Record declarations of the session layer: preference and profile-name records.
#include "foundation/ChangeProfileNameDTO.h"
#include "foundation/PlayerPreferenceDTO.h"
#include "foundation/SerializableDataRegistration.h"

using Kestrix::BaseGame::SerializableDataClassAttribute;

// The keys are literals, so "time_zone" stays the same if TimeZone is renamed.
KX_RECORD(Kestrix::BaseGame::PlayerPreferenceDTO) {
  c.Attribute(SerializableDataClassAttribute("PlayerPreferenceDTO"));
  KX_PROPERTY("time_zone", TimeZone);
  KX_PROPERTY("tag", Tag);
}

// The class name passed here is text as well, and renaming the C++ type does not alter it.
KX_RECORD(Kestrix::BaseGame::ChangeProfileNameDTO) {
  c.Attribute(SerializableDataClassAttribute("ChangeProfileNameDTO"));
  KX_PROPERTY("last_change_timestamp", LastChangeTimestamp);
  KX_PROPERTY("is_auto_set", IsAutoSet);
}
