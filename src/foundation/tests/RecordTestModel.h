/*
 * Supplies the sample records, their enums and two declaration lists from which tests build
 * registries. BatchDeclarations covers the batch example, and ModelDeclarations extends it with
 * records for element kinds, collection shapes and versions. A test passes a list to a registry
 * and then works with objects such as the one from BatchExample, whose written form is
 * kBatchExampleText. Functions and text are inline because several source files may include them.
 */
#pragma once
// Small record classes shared by the record tests. They are declared in explicit
// lists (not the process-wide one), so the tests keep working whatever records
// the library itself declares under the same wire names.
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"

// A declaration outside the process-wide list; the body may use KX_FIELD etc.
#define RT_DECLARE(T, ...)                                                            \
  ::Kestrix::BaseGame::MakeClassDeclaration<T>(#T, [](::Kestrix::BaseGame::ClassDeclaration<T>& c) { \
    using Self [[maybe_unused]] = T;                                                  \
    (void)c;                                                                          \
    __VA_ARGS__                                                                       \
  })

namespace rt {

using Kestrix::BaseGame::Nullable;
using Kestrix::BaseGame::OrderedMap;
using Kestrix::BaseGame::SerializableDataBase;

// Stands in for the action descriptor: inherited by derived classes.
class TestActionAttribute : public Kestrix::BaseGame::SerializableDataClassAttribute {
 public:
  using SerializableDataClassAttribute::SerializableDataClassAttribute;
  // The plain class attribute returns false here. Returning true is what lets SwitchEpisode be
  // registered although its declaration sets no attribute of its own.
  bool Inherited() const override { return true; }
};

class BaseAction : public SerializableDataBase {
 public:
  // Being pure virtual, this keeps BaseAction abstract: it is registered, but its entry can't
  // create an object.
  virtual int Kind() const = 0;
  // Starts with a value rather than null, which is why the example text shows "default" although
  // BatchExample doesn't set it.
  Nullable<std::string> protocol_version = std::string("default");
};

class SwitchEpisode : public BaseAction {
 public:
  int Kind() const override { return 1; }
  int32_t season = 0;
  int32_t episode = 0;
};

class ActionItem : public SerializableDataBase {
 public:
  // Declared with the abstract base type, so the concrete class of the object has to be recorded
  // in the text for a reader to rebuild it.
  std::shared_ptr<BaseAction> action;
  int64_t time = 0;
  int32_t sequence_id = 0;
};

class RunActionParamDTO : public SerializableDataBase {
 public:
  Nullable<std::vector<std::shared_ptr<ActionItem>>> actions;
  Nullable<std::string> session_id;
  Nullable<std::string> profile_id;
};

// The batch example's classes, in a list CreateInsance or the constructor take.
inline Kestrix::BaseGame::SerializableDataLibrary::DeclarationList BatchDeclarations() {
  using Kestrix::BaseGame::SerializableDataClassAttribute;
  return {
      RT_DECLARE(rt::BaseAction, c.Attribute(TestActionAttribute()); KX_PROPERTY("protocol_version", protocol_version);),
      RT_DECLARE(rt::SwitchEpisode, c.Base<BaseAction>(); KX_PROPERTY("season", season);
                 KX_PROPERTY("episode", episode);),
      RT_DECLARE(rt::ActionItem, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("action", action);
                 KX_FIELD("time", time); KX_FIELD("sequence_id", sequence_id);),
      RT_DECLARE(rt::RunActionParamDTO, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("actions", actions);
                 KX_FIELD("session_id", session_id); KX_FIELD("profile_id", profile_id);),
  };
}

// Builds the object that matches kBatchExampleText, so the two have to change together. profile_id
// is left unset and therefore appears as null in the text.
inline std::shared_ptr<RunActionParamDTO> BatchExample() {
  auto action = std::make_shared<SwitchEpisode>();
  action->season = 1;
  action->episode = 2;
  auto item = std::make_shared<ActionItem>();
  item->action = action;
  item->time = 1546300800;
  item->sequence_id = 3;
  auto batch = std::make_shared<RunActionParamDTO>();
  batch->actions.emplace({item});
  batch->session_id = "s1";
  return batch;
}

// Key order follows the registry's member order, so season and episode of SwitchEpisode precede
// protocol_version of its base. The "s_t" tag appears only on the action, whose object is of a
// class derived from the member's declared type.
inline const char kBatchExampleText[] =
    R"({"actions":[{"action":{"s_t":"SwitchEpisode","season":1,"episode":2,"protocol_version":"default"},)"
    R"("time":1546300800,"sequence_id":3}],"session_id":"s1","profile_id":null})";

// Like ActionChannel: value 1 has three names.
enum class Channel : int32_t {
  None = 0,
  PlayerAsyncReplay = 1,
  OrderPlayer = 1,
  PlayerProgression = 1,
  Player = 2,
  Social = 3,
  Matchmaking = 4,
  Clan = 5,
  Search = 6,
  Friend = 7,
  Max = 8,
};

// Like the account platform: 0 and 1 have two names each.
enum class Platform : int32_t {
  AppleGameCenter = 0,
  Apple = 0,
  GooglePlayGame = 1,
  GooglePlay = 1,
  Facebook = 2,
  WeChat = 3,
  Weibo = 4,
};

// The nonzero values are single bits, so they can be combined with OR: Read, Write and Admin
// together make 7.
enum class Access : int32_t { None = 0, Read = 1, Write = 2, Admin = 4 };

class Small : public SerializableDataBase {
 public:
  int32_t n = 0;
  // Pointing to the same class allows nested chains of any depth; null ends the chain.
  std::shared_ptr<Small> next;
};

// Can be stored in a pointer to Small, which gives a value whose class differs from the declared
// one but is still registered.
class SmallDerived : public Small {
 public:
  Nullable<std::string> tag;
};

// Derives from a registered class but is declared nowhere.
class SmallUndeclared : public Small {};

// One member of every element kind in every shape.
class Everything : public SerializableDataBase {
 public:
  int32_t i = 0;
  int64_t l = 0;
  uint8_t by = 0;
  bool b = false;
  float f = 0;
  double d = 0;
  Nullable<std::string> s;
  Channel channel = Channel::None;
  // Same type as channel, but declared with the AsInt method, so the two members differ only in
  // how the enum is written. The achannelInt and hchannelInt members repeat this for arrays and
  // maps.
  Channel channelInt = Channel::None;
  Access access = Access::None;
  // Declared with AsString, while access keeps the default method, Auto. The array and map forms
  // below follow the same pairing.
  Access accessText = Access::None;
  std::shared_ptr<Small> small;
  std::shared_ptr<SerializableDataBase> any;

  Nullable<std::vector<int32_t>> ai;
  Nullable<std::vector<int64_t>> al;
  Nullable<std::vector<uint8_t>> aby;
  // std::vector<bool> packs its elements and returns proxy objects instead of bool&, so code that
  // is generic over the element type has to cope with this case.
  Nullable<std::vector<bool>> ab;
  Nullable<std::vector<float>> af;
  Nullable<std::vector<double>> ad;
  // Both the vector and its elements can be null, so a null list and a list holding null strings
  // are different values.
  Nullable<std::vector<Nullable<std::string>>> as;
  Nullable<std::vector<Channel>> achannel;
  Nullable<std::vector<Channel>> achannelInt;
  Nullable<std::vector<Access>> aaccess;
  Nullable<std::vector<Access>> aaccessText;
  Nullable<std::vector<std::shared_ptr<Small>>> asmall;
  Nullable<std::vector<std::shared_ptr<SerializableDataBase>>> aany;

  Nullable<OrderedMap<std::string, int32_t>> hi;
  Nullable<OrderedMap<std::string, int64_t>> hl;
  Nullable<OrderedMap<std::string, uint8_t>> hby;
  Nullable<OrderedMap<std::string, bool>> hb;
  Nullable<OrderedMap<std::string, float>> hf;
  Nullable<OrderedMap<std::string, double>> hd;
  Nullable<OrderedMap<std::string, Nullable<std::string>>> hs;
  Nullable<OrderedMap<std::string, Channel>> hchannel;
  Nullable<OrderedMap<std::string, Channel>> hchannelInt;
  Nullable<OrderedMap<std::string, Access>> haccess;
  Nullable<OrderedMap<std::string, Access>> haccessText;
  Nullable<OrderedMap<std::string, std::shared_ptr<Small>>> hsmall;
  Nullable<OrderedMap<std::string, std::shared_ptr<SerializableDataBase>>> hany;

  // A map with integer keys becomes a member only through KX_FIELD_INTKEYED; under plain KX_FIELD
  // the registry leaves it out.
  Nullable<OrderedMap<int32_t, Nullable<std::string>>> byId;
  uint16_t u16 = 0;  // no element kind: never written, skipped when read
};

// Version 2 of a layout, with members that come and go by version.
class Versioned : public SerializableDataBase {
 public:
  // Declared without version limits, so it is available from version 1 onwards. It is the only one
  // of the three members available at the class's version, 2.
  int32_t always = 0;
  int32_t since3 = 0;
  // Deprecated at version 2, and that bound is exclusive, so despite the name only version 1 has
  // this member.
  int32_t until2 = 0;
};

// Contains the batch list as well, so a registry built from this one must not be given
// BatchDeclarations again, or the same wire names would be registered twice.
inline Kestrix::BaseGame::SerializableDataLibrary::DeclarationList ModelDeclarations() {
  using Kestrix::BaseGame::SerializableDataClassAttribute;
  using Kestrix::BaseGame::SerializableDataFieldAttribute;
  using Method = SerializableDataFieldAttribute::SerializeMethod;
  auto list = BatchDeclarations();
  SerializableDataClassAttribute v2;
  v2.SetNowVersion(2);
  Kestrix::BaseGame::SerializableDataLibrary::DeclarationList more = {
      RT_DECLARE(rt::Small, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("n", n); KX_FIELD("next", next);),
      RT_DECLARE(rt::SmallDerived, c.Base<Small>(); c.Attribute(SerializableDataClassAttribute());
                 KX_FIELD("tag", tag);),
      RT_DECLARE(
          rt::Everything, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("i", i); KX_FIELD("l", l);
          KX_FIELD("by", by); KX_FIELD("b", b); KX_FIELD("f", f); KX_FIELD("d", d); KX_FIELD("s", s);
          KX_FIELD("channel", channel);
          KX_FIELD_ATTR(SerializableDataFieldAttribute("channelInt").SetEnumSerializeMethod(Method::AsInt), channelInt);
          KX_FIELD("access", access);
          KX_FIELD_ATTR(SerializableDataFieldAttribute("accessText").SetEnumSerializeMethod(Method::AsString),
                        accessText);
          KX_FIELD("small", small); KX_FIELD("any", any);
          KX_FIELD("ai", ai); KX_FIELD("al", al); KX_FIELD("aby", aby); KX_FIELD("ab", ab); KX_FIELD("af", af);
          KX_FIELD("ad", ad); KX_FIELD("as", as); KX_FIELD("achannel", achannel);
          KX_FIELD_ATTR(SerializableDataFieldAttribute("achannelInt").SetEnumSerializeMethod(Method::AsInt),
                        achannelInt);
          KX_FIELD("aaccess", aaccess);
          KX_FIELD_ATTR(SerializableDataFieldAttribute("aaccessText").SetEnumSerializeMethod(Method::AsString),
                        aaccessText);
          KX_FIELD("asmall", asmall); KX_FIELD("aany", aany);
          KX_FIELD("hi", hi); KX_FIELD("hl", hl); KX_FIELD("hby", hby); KX_FIELD("hb", hb); KX_FIELD("hf", hf);
          KX_FIELD("hd", hd); KX_FIELD("hs", hs); KX_FIELD("hchannel", hchannel);
          KX_FIELD_ATTR(SerializableDataFieldAttribute("hchannelInt").SetEnumSerializeMethod(Method::AsInt),
                        hchannelInt);
          KX_FIELD("haccess", haccess);
          KX_FIELD_ATTR(SerializableDataFieldAttribute("haccessText").SetEnumSerializeMethod(Method::AsString),
                        haccessText);
          KX_FIELD("hsmall", hsmall); KX_FIELD("hany", hany);
          KX_FIELD_INTKEYED("byId", byId); KX_FIELD("u16", u16);),
      ::Kestrix::BaseGame::MakeClassDeclaration<rt::Versioned>(
          "rt::Versioned", [v2](::Kestrix::BaseGame::ClassDeclaration<rt::Versioned>& c) {
            // The lambda is written out because it has to capture v2, and the one in RT_DECLARE
            // captures nothing. The capture is a copy, as the local v2 is gone once the list has
            // been returned.
            c.Attribute(v2);
            c.Field(SerializableDataFieldAttribute("always"), "always", &Versioned::always);
            // Available from version 3 on, which is above the class's version 2, so the current
            // layout doesn't include it yet.
            c.Field(SerializableDataFieldAttribute("since3").SetFromVersion(3), "since3", &Versioned::since3);
            c.Field(SerializableDataFieldAttribute("until2").SetDeprecatedVersion(2), "until2", &Versioned::until2);
          }),
  };
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

}  // namespace rt
