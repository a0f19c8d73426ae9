#pragma once
// Generic read and write access to one member of a record, so that the text and
// tree serializers need not know the member's C++ type. The record passed in must
// be of the class that declares the member (or derived from it): the registry
// guarantees that for the records it creates and the members it lists.
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataValue.h"

namespace Kestrix::BaseGame {

class SerializableDataMemberAccessor {
 public:
  enum class Result {
    Ok,
    NoneNotAllowed,  // none into a list or map of numbers, booleans or enumerations
    DuplicateKey,    // a map already holds the key
    InvalidKey,      // an integer-keyed map given a key that is not a decimal 32-bit integer
    WrongType,       // the value's kind (or record class) does not fit the element
  };

  virtual ~SerializableDataMemberAccessor() = default;

  // Single shape. Integers out of range of the element (int, byte) are stored as 0;
  // none is stored as null, 0, false or the enumeration's zero value.
  virtual SerializableDataValue Get(const SerializableDataBase& record) const = 0;
  virtual Result Set(SerializableDataBase& record, SerializableDataValue value) const = 0;

  // Array and Hash shapes.
  virtual bool IsNone(const SerializableDataBase& record) const = 0;
  virtual size_t Count(const SerializableDataBase& record) const = 0;
  virtual SerializableDataValue GetElement(const SerializableDataBase& record, size_t index) const = 0;
  // Hash: the key of entry index, as text (integer keys as decimal digits).
  virtual std::string GetKey(const SerializableDataBase& record, size_t index) const = 0;
  // Replaces the list or map with an empty one.
  virtual void SetEmpty(SerializableDataBase& record) const = 0;
  virtual Result Append(SerializableDataBase& record, SerializableDataValue value) const = 0;
  virtual Result Add(SerializableDataBase& record, const std::string& key, SerializableDataValue value) const = 0;

  // The same without building an owning value. A view of a member's text
  // lasts while the record is not changed; a stored record is moved from
  // view.take.
  virtual SerializableDataValueView GetView(const SerializableDataBase& record) const = 0;
  virtual SerializableDataValueView GetElementView(const SerializableDataBase& record, size_t index) const = 0;
  // Hash: a text key as a view; an integer key written into digits.
  virtual std::string_view GetKeyView(const SerializableDataBase& record, size_t index,
                                      std::string& digits) const = 0;
  virtual Result SetView(SerializableDataBase& record, const SerializableDataValueView& value) const = 0;
  virtual Result AppendView(SerializableDataBase& record, const SerializableDataValueView& value) const = 0;
  virtual Result AddView(SerializableDataBase& record, std::string_view key,
                         const SerializableDataValueView& value) const = 0;

  // Any shape: back to the value-initialised state (none for texts, lists, maps, records).
  virtual void Reset(SerializableDataBase& record) const = 0;
};

}  // namespace Kestrix::BaseGame
