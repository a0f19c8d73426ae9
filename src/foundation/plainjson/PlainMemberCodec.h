#pragma once
// One member of a class as the plain member mapping sees it: its JSON name and
// how its value becomes a JSON value and back.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/json/JsonValue.h"
#include "foundation/plainjson/PlainJsonException.h"
#include "foundation/plainjson/PlainJsonSettings.h"
#include "foundation/records/SerializableDataBase.h"
#include "foundation/records/SerializableDataElementKind.h"
#include "foundation/records/SerializableDataFieldAttribute.h"
#include "foundation/records/SerializableDataFieldCollectionType.h"
#include "foundation/records/SerializableDataMemberAccessor.h"

namespace Kestrix::BaseGame {

// Settings, nesting depth and the path of the value at hand (for error texts).
class PlainJsonContext {
 public:
  explicit PlainJsonContext(const PlainJsonSettings& settings) : m_Settings(settings) {}

  const PlainJsonSettings& Settings() const { return m_Settings; }
  std::string Path() const;
  [[noreturn]] void Fail(const std::string& reason) const { throw PlainJsonException(reason, Path()); }

  // Enters a member (by name) or an element (by index) for the scope's life.
  class Scope {
   public:
    Scope(PlainJsonContext& context, std::string segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PlainJsonContext& m_Context;
  };

 private:
  const PlainJsonSettings& m_Settings;
  std::vector<std::string> m_Path;
  int m_Depth = 0;
};

class PlainMemberCodec {
 public:
  virtual ~PlainMemberCodec() = default;

  virtual bool IsNone(const SerializableDataBase& owner) const = 0;
  virtual engine::json::JsonValue Write(const SerializableDataBase& owner, PlainJsonContext& context) const = 0;
  // Throws PlainJsonException when the value does not fit the member.
  virtual void Read(SerializableDataBase& owner, const engine::json::JsonValue& value,
                    PlainJsonContext& context) const = 0;
  // A new value made by argument-less construction: an empty list or map, a
  // record with its constructed values, 0 or false, none for a text. Throws
  // PlainJsonException for a class that cannot be created.
  virtual void SetNew(SerializableDataBase& owner, PlainJsonContext& context) const = 0;
  // Moves the value of the same member of another object of the class into owner.
  virtual void Take(SerializableDataBase& owner, SerializableDataBase& from) const = 0;
};

struct PlainMember {
  std::string name;        // the JSON key
  std::string memberName;  // the C++ member
  std::shared_ptr<const PlainMemberCodec> codec;
};

// What a member holds, for members the record layer's accessors can reach.
struct PlainMemberShape {
  SerializableDataFieldCollectionType shape = SerializableDataFieldCollectionType::Single;
  SerializableDataElementKind kind = SerializableDataElementKind::Unsupported;
  std::type_index elementType = typeid(void);
  SerializableDataFieldAttribute::SerializeMethod enumMethod = SerializableDataFieldAttribute::SerializeMethod::Auto;
  std::shared_ptr<const SerializableDataMemberAccessor> accessor;
};

// Null for an unsupported element kind.
std::shared_ptr<const PlainMemberCodec> MakeAccessorCodec(PlainMemberShape shape);

// A JSON object held as it is ("JsonObject" of a configuration's cache entry).
template <class C>
class PlainJsonObjectCodec final : public PlainMemberCodec {
 public:
  using Member = std::shared_ptr<engine::json::JsonValue>;
  explicit PlainJsonObjectCodec(Member C::*member) : m_Member(member) {}

  bool IsNone(const SerializableDataBase& owner) const override { return !Ref(owner); }
  engine::json::JsonValue Write(const SerializableDataBase& owner, PlainJsonContext&) const override {
    const Member& v = Ref(owner);
    return v ? *v : engine::json::JsonValue();
  }
  void Read(SerializableDataBase& owner, const engine::json::JsonValue& value, PlainJsonContext& context) const override {
    if (value.IsNull()) {
      Ref(owner).reset();
      return;
    }
    if (!value.IsObject()) context.Fail("Error reading JObject from JSON " + value.ToString() + ".");
    Ref(owner) = std::make_shared<engine::json::JsonValue>(value);
  }
  void SetNew(SerializableDataBase& owner, PlainJsonContext&) const override {
    Ref(owner) = std::make_shared<engine::json::JsonValue>(engine::json::JsonValue::MakeObject());
  }
  void Take(SerializableDataBase& owner, SerializableDataBase& from) const override { Ref(owner) = std::move(Ref(from)); }

 private:
  const Member& Ref(const SerializableDataBase& o) const { return static_cast<const C&>(o).*m_Member; }
  Member& Ref(SerializableDataBase& o) const { return static_cast<C&>(o).*m_Member; }
  Member C::*m_Member;
};

}  // namespace Kestrix::BaseGame
