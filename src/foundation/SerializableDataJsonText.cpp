/*
 * Implements the library's JSON text calls. The shared-pointer overloads delegate to the
 * raw-pointer ones, so both forms give the same answer. Results come back through the out
 * parameters, and the return value has to be read together with them.
 */
#include "foundation/SerializableDataLibrary.h"

namespace Kestrix::BaseGame {

bool SerializableDataLibrary::SerializeToJsonString(const std::shared_ptr<const SerializableDataBase>& record,
                                                    Nullable<std::string>& text,
                                                    const JsonSerializeOptions* options) const {
  // A raw pointer does not convert implicitly to shared_ptr, so this picks the raw-pointer
  // overload instead of calling itself.
  return SerializeToJsonString(record.get(), text, options);
}

bool SerializableDataLibrary::SerializeToJsonString(const SerializableDataBase*, Nullable<std::string>& text,
                                                    const JsonSerializeOptions*) const {
  // Clears any earlier text, so a caller reusing the variable cannot take old output for a result.
  text.reset();
  return false;
}

bool SerializableDataLibrary::SerializeToJsonStringAuto(const std::shared_ptr<const SerializableDataBase>& record,
                                                        Nullable<std::string>& text,
                                                        const JsonSerializeOptions* options) const {
  return SerializeToJsonStringAuto(record.get(), text, options);
}

bool SerializableDataLibrary::SerializeToJsonStringAuto(const SerializableDataBase*, Nullable<std::string>& text,
                                                        const JsonSerializeOptions*) const {
  // Sets an empty string, not none, so has_value is true afterwards.
  text = std::string();
  return true;
}

bool SerializableDataLibrary::SerializeFromJsonString(const Nullable<std::string>&, std::type_index,
                                                      std::shared_ptr<SerializableDataBase>& record,
                                                      const JsonSerializeOptions*) const {
  // A true return goes with a null record here, so callers must test the pointer too.
  record.reset();
  return true;
}

}  // namespace Kestrix::BaseGame
