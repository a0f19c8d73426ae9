/*
 * Checks how a registry turns class declarations into lookup entries, and how enum values turn
 * into text and back. The fixture builds its registry from the explicit list made by
 * ShapeDeclarations, and its tests read entries by wire name or by C++ type. The registration
 * tests go through CreateInsance instead, which replaces the process-wide Instance when it
 * succeeds, so they compare Instance with the registry they hold. The descriptor and enum name
 * tests build no registry. Table-driven tests stream the current row into the message, so a
 * failure tells which row broke.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordTestModel.h"

using namespace Kestrix::BaseGame;
using testing::ElementsAre;
using testing::HasSubstr;

namespace reg {

// Two members are declared as fields and two as properties, and Child reuses the key of the last
// one, so a single chain shows both member order and redeclaration.
struct Parent : SerializableDataBase {
  int32_t pf1 = 0;
  int32_t pf2 = 0;
  int32_t pp1 = 0;
  int32_t shared = 0;
};
struct Child : Parent {
  int32_t cf1 = 0;
  int32_t cp1 = 0;
  // Declared under the key "shared", like Parent::shared, although the C++ name differs.
  // Redeclaration of a property goes by key, so Child ends up with one entry for the two members.
  int32_t childShared = 0;
};
// Parent's descriptor is not inherited, so this one is not registered.
struct Undescribed : Parent {
  int32_t extra = 0;
};
struct Action : rt::BaseAction {
  // This override makes the class concrete, so its entry can create objects while the entry of
  // BaseAction can't.
  int Kind() const override { return 2; }
};
struct Named : SerializableDataBase {};
struct EmptyNamed : SerializableDataBase {};
struct Unnamed : SerializableDataBase {};

// The members probe the edges of the type mapping: integer map keys, a vector without Nullable, an
// integer inside Nullable, integer types that have no element kind, and pointers to an
// unregistered class or to the common base.
struct Odd : SerializableDataBase {
  Nullable<OrderedMap<int32_t, int32_t>> intMap;
  Nullable<OrderedMap<int32_t, int32_t>> intKeyed;
  std::vector<std::shared_ptr<Named>> plainVector;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  Nullable<int32_t> maybe;
  Nullable<std::vector<uint16_t>> listOfU16;
  Nullable<OrderedMap<std::string, rt::Channel>> channels;
  std::shared_ptr<Undescribed> undescribed;
  std::shared_ptr<SerializableDataBase> any;
};

// Concrete but without a constructor that takes no arguments, so a registry could not create it
// and registration is expected to throw.
struct NoDefault : SerializableDataBase {
  explicit NoDefault(int v) : value(v) {}
  int value;
};
// Also lacks a default constructor, but F is pure virtual, so no object could be made anyway.
// Registration accepts this class where it rejects NoDefault.
struct AbstractNoDefault : SerializableDataBase {
  explicit AbstractNoDefault(int) {}
  virtual void F() = 0;
};
struct Twice : SerializableDataBase {
  int32_t a = 0;
  int32_t b = 0;
};
}  // namespace reg

namespace ns1 {
// Shares its short name with ns2::Same, so the two collide when both are registered without
// distinct wire names.
struct Same : SerializableDataBase {};
}  // namespace ns1
namespace ns2 {
struct Same : SerializableDataBase {};
}  // namespace ns2

namespace {

using rt::TestActionAttribute;

// Builds on the batch list because reg::Action names rt::BaseAction as its base and takes its
// descriptor from there. NoDefault, Twice and the pair of Same classes stay out: declared as in
// the failure cases below, they make registration throw.
SerializableDataLibrary::DeclarationList ShapeDeclarations() {
  auto list = rt::BatchDeclarations();
  SerializableDataLibrary::DeclarationList more = {
      RT_DECLARE(reg::Parent, c.Attribute(SerializableDataClassAttribute("Parent")); KX_FIELD("pf1", pf1);
                 KX_FIELD("pf2", pf2); KX_PROPERTY("pp1", pp1); KX_PROPERTY("shared", shared);),
      RT_DECLARE(reg::Child, c.Base<reg::Parent>(); c.Attribute(SerializableDataClassAttribute("Child"));
                 KX_FIELD("cf1", cf1); KX_PROPERTY("cp1", cp1); KX_PROPERTY("shared", childShared);),
      RT_DECLARE(reg::Undescribed, c.Base<reg::Parent>(); KX_FIELD("extra", extra);),
      RT_DECLARE(reg::Action, c.Base<rt::BaseAction>();),
      RT_DECLARE(reg::Named, c.Attribute(SerializableDataClassAttribute("WireNamed"));),
      RT_DECLARE(reg::EmptyNamed, c.Attribute(SerializableDataClassAttribute(""));),
      RT_DECLARE(reg::Unnamed, c.Attribute(SerializableDataClassAttribute());),
      RT_DECLARE(reg::Odd, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("intMap", intMap);
                 KX_FIELD_INTKEYED("intKeyed", intKeyed); KX_FIELD("plainVector", plainVector);
                 KX_FIELD("u16", u16); KX_FIELD("u32", u32); KX_FIELD("maybe", maybe);
                 KX_FIELD("listOfU16", listOfU16); KX_FIELD("channels", channels);
                 KX_FIELD("undescribed", undescribed); KX_FIELD("any", any);),
      RT_DECLARE(reg::AbstractNoDefault, c.Attribute(SerializableDataClassAttribute());),
  };
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// Copies the keys in the iteration order of ClassFields, so that ElementsAre checks the member
// order as well as the set of keys.
std::vector<std::string> Keys(const GameDataClassHierarchy& entry) {
  std::vector<std::string> keys;
  for (const auto& [key, field] : entry.ClassFields) keys.push_back(key);
  return keys;
}

class RecordRegistryTest : public testing::Test {
 protected:
  // Googletest makes a new fixture object for each test, so no test sees another's registry. The
  // false argument keeps the program's own declarations out, so their wire names can't collide
  // with those in the list.
  SerializableDataLibrary lib{ShapeDeclarations(), false};
};

TEST_F(RecordRegistryTest, MemberOrderIsOwnFieldsBaseFieldsOwnPropertiesBaseProperties) {
  const auto* child = lib.GetDataClassHierarchy("Child");
  ASSERT_NE(child, nullptr);
  // Fields of the whole chain precede properties, and within each group the class precedes its
  // base: cf1, then pf1 and pf2, then cp1 and shared, then pp1. Parent's shared doesn't appear a
  // second time because Child already holds that key.
  EXPECT_THAT(Keys(*child), ElementsAre("cf1", "pf1", "pf2", "cp1", "shared", "pp1"));
  // The redeclared property is the derived class's member, listed where the derived class has it.
  const GameDataClassField* shared = child->ClassFields.Find("shared");
  EXPECT_EQ(shared->MemberName, "childShared");
  EXPECT_TRUE(shared->IsProperty);
  EXPECT_FALSE(child->ClassFields.Find("pf1")->IsProperty);

  const auto* episode = lib.GetDataClassHierarchy("SwitchEpisode");
  ASSERT_NE(episode, nullptr);
  // Neither class in this chain declares fields, so only the property groups remain: season and
  // episode from SwitchEpisode, then protocol_version from BaseAction.
  EXPECT_THAT(Keys(*episode), ElementsAre("season", "episode", "protocol_version"));
}

TEST_F(RecordRegistryTest, DescriptorsAndWireNames) {
  struct Case {
    std::type_index type;
    const char* expectedName;  // null: not registered
  } cases[] = {
      {typeid(reg::Named), "WireNamed"},
      {typeid(reg::EmptyNamed), "EmptyNamed"},
      {typeid(reg::Unnamed), "Unnamed"},
      {typeid(reg::Undescribed), nullptr},           // base descriptor not inherited
      {typeid(reg::Action), "Action"},               // action descriptor inherited, own short name
      {typeid(rt::BaseAction), "BaseAction"},        // abstract classes are registered
      {typeid(reg::AbstractNoDefault), "AbstractNoDefault"},
  };
  for (const Case& c : cases) {
    auto name = lib.GetDataClassNameByType(c.type);
    if (!c.expectedName) {
      // The streamed text is evaluated only when the check fails, and then name holds a value, so
      // *name isn't read while it is empty.
      EXPECT_FALSE(name.has_value()) << *name;
      EXPECT_EQ(lib.GetDataClassHierarchyByType(c.type), nullptr);
      continue;
    }
    ASSERT_TRUE(name.has_value()) << c.expectedName;
    EXPECT_EQ(*name, c.expectedName);
    EXPECT_EQ(lib.GetDataClassHierarchy(c.expectedName)->ClassType, c.type);
  }
  const auto* action = lib.GetDataClassHierarchy("Action");
  // Action's declaration sets no attribute, so this one must come from BaseAction, whose
  // TestActionAttribute reports itself as inherited.
  EXPECT_NE(dynamic_cast<const TestActionAttribute*>(action->ClassAttribute.get()), nullptr);
  // For an abstract class Create gives null, so a caller has to check the pointer before using it.
  EXPECT_EQ(lib.GetDataClassHierarchy("BaseAction")->Create(), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<reg::Action>(action->Create()), nullptr);
}

TEST_F(RecordRegistryTest, MemberShapesAndElementKinds) {
  const auto* odd = lib.GetDataClassHierarchy("Odd");
  ASSERT_NE(odd, nullptr);
  // A map keyed by integers is not a member at all unless declared integer-keyed.
  EXPECT_EQ(odd->ClassFields.Find("intMap"), nullptr);
  // Shape and element entry are decided separately. listOfU16 is an Array although uint16_t has no
  // entry, while plainVector, a vector without the Nullable wrapper, counts as Single. In the same
  // way maybe has no entry even though a plain int32_t maps to "int".
  struct Case {
    const char* key;
    SerializableDataFieldCollectionType shape;
    const char* element;  // wire name of the element entry; null: no entry (never written)
  } cases[] = {
      {"intKeyed", SerializableDataFieldCollectionType::Hash, "int"},
      {"plainVector", SerializableDataFieldCollectionType::Single, nullptr},
      {"u16", SerializableDataFieldCollectionType::Single, nullptr},
      {"u32", SerializableDataFieldCollectionType::Single, nullptr},
      {"maybe", SerializableDataFieldCollectionType::Single, nullptr},
      {"listOfU16", SerializableDataFieldCollectionType::Array, nullptr},
      {"channels", SerializableDataFieldCollectionType::Hash, "enum"},
      {"undescribed", SerializableDataFieldCollectionType::Single, nullptr},
      {"any", SerializableDataFieldCollectionType::Single, "object"},
  };
  for (const Case& c : cases) {
    const GameDataClassField* f = odd->ClassFields.Find(c.key);
    ASSERT_NE(f, nullptr) << c.key;
    EXPECT_EQ(f->CollectionType, c.shape) << c.key;
    if (c.element) {
      ASSERT_NE(f->ElementHierarchy, nullptr) << c.key;
      EXPECT_EQ(f->ElementHierarchy->ClassName, c.element) << c.key;
    } else {
      EXPECT_EQ(f->ElementHierarchy, nullptr) << c.key;
    }
  }
  EXPECT_THAT(Keys(*odd), ElementsAre("intKeyed", "plainVector", "u16", "u32", "maybe", "listOfU16", "channels",
                                      "undescribed", "any"));
  const auto* batch = lib.GetDataClassHierarchy("RunActionParamDTO");
  // Comparing pointers shows that a member refers to the registry's own entry for its element
  // class, not to a copy.
  EXPECT_EQ(batch->ClassFields.Find("actions")->ElementHierarchy, lib.GetDataClassHierarchy("ActionItem"));
  EXPECT_EQ(batch->ClassFields.Find("actions")->CollectionType, SerializableDataFieldCollectionType::Array);
}

TEST_F(RecordRegistryTest, LookupsAndBuiltInKinds) {
  auto names = lib.RegisteredClassNames();
  // This must be an ASSERT: the next check reads eight names from the start and would run past the
  // end of a shorter list.
  ASSERT_GE(names.size(), 8u);
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 8),
              ElementsAre("int", "long", "string", "bool", "float", "double", "byte", "object"));
  // The enum entry can be found by name and by the type rt::Channel, yet the list of names omits
  // it, so code that walks the names doesn't meet it.
  EXPECT_EQ(std::count(names.begin(), names.end(), "enum"), 0);
  EXPECT_EQ(lib.GetDataClassHierarchy("enum"), &lib.EnumHierarchy());
  EXPECT_EQ(lib.EnumHierarchy().ClassName, "enum");
  EXPECT_EQ(lib.GetDataClassHierarchyByType(typeid(rt::Channel)), &lib.EnumHierarchy());
  EXPECT_EQ(lib.GetDataClassHierarchyByType<rt::Channel>(), &lib.EnumHierarchy());
  EXPECT_EQ(lib.GetDataClassHierarchyByType(typeid(int32_t))->ClassName, "int");
  EXPECT_EQ(lib.GetDataClassHierarchyByType(typeid(uint8_t))->ClassName, "byte");
  EXPECT_EQ(lib.GetDataClassHierarchyByType(SerializableDataLibrary::BaseDataType)->ClassName, "object");
  EXPECT_EQ(lib.GetDataClassHierarchy("NoSuchClass"), nullptr);
  // The name "string" is registered, but the type std::string isn't mapped to it, so the lookups
  // by name and by type differ here.
  EXPECT_EQ(lib.GetDataClassHierarchyByType(typeid(std::string)), nullptr);
  EXPECT_FALSE(lib.GetDataClassNameByType(typeid(reg::NoDefault)).has_value());

  const auto* child = lib.GetDataClassHierarchy("Child");
  const auto* parent = lib.GetDataClassHierarchy("Parent");
  EXPECT_TRUE(child->DerivesFrom(*parent));
  EXPECT_FALSE(parent->DerivesFrom(*child));
  // DerivesFrom is strict: a class doesn't derive from itself, so a "same or derived" test must
  // also compare the entries. Child has the object entry as an ancestor, whereas the built-in int
  // stands outside that tree.
  EXPECT_FALSE(child->DerivesFrom(*child));
  EXPECT_TRUE(child->DerivesFrom(*lib.GetDataClassHierarchy("object")));
  EXPECT_FALSE(lib.GetDataClassHierarchy("int")->DerivesFrom(*lib.GetDataClassHierarchy("object")));
}

// The floor is 1 for the now and from versions and 0 for the deprecated one, where 0 means that
// the member isn't deprecated. A given -5 therefore yields 1, 1 and 0, while 7 is kept in all
// three.
TEST(RecordDescriptors, VersionSettersClampToTheirFloor) {
  struct Case {
    int32_t given, nowVersion, fromVersion, deprecated;
  } cases[] = {
      {-5, 1, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {7, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SerializableDataClassAttribute cls("X");
    cls.SetNowVersion(c.given);
    EXPECT_EQ(cls.NowVersion(), c.nowVersion) << c.given;
    SerializableDataFieldAttribute field("k");
    field.SetFromVersion(c.given).SetDeprecatedVersion(c.given);
    EXPECT_EQ(field.FromVersion(), c.fromVersion) << c.given;
    EXPECT_EQ(field.DeprecatedVersion(), c.deprecated) << c.given;
  }
  SerializableDataFieldAttribute defaults("key");
  EXPECT_EQ(defaults.FieldName(), "key");
  EXPECT_EQ(defaults.FromVersion(), 1);
  EXPECT_EQ(defaults.DeprecatedVersion(), 0);
  EXPECT_EQ(defaults.EnumSerializeMethod(), SerializableDataFieldAttribute::SerializeMethod::Auto);
  EXPECT_EQ(SerializableDataClassAttribute().NowVersion(), 1);
  EXPECT_FALSE(SerializableDataClassAttribute().Inherited());
}

// A member is available when from <= classVersion and either deprecated is 0 or classVersion <
// deprecated. The upper bound is exclusive: with from 1 and deprecated 3, version 2 has the member
// and version 3 doesn't. If a nonzero deprecated isn't above from, as in 3/2 or 1/1, no version
// has it.
TEST(RecordDescriptors, IsAvailalbeByClassVersion) {
  struct Case {
    int32_t from, deprecated, classVersion;
    bool available;
  } cases[] = {
      {1, 0, 1, true},   {1, 0, 9, true},  {2, 0, 1, false}, {2, 0, 2, true},  {1, 3, 2, true},
      {1, 3, 3, false},  {1, 3, 4, false}, {3, 2, 5, false},  // deprecated before it existed
      {1, 1, 1, false},  {2, 3, 2, true},
  };
  for (const Case& c : cases) {
    SerializableDataFieldAttribute f("k");
    f.SetFromVersion(c.from).SetDeprecatedVersion(c.deprecated);
    EXPECT_EQ(f.IsAvailalbe(c.classVersion), c.available) << c.from << "/" << c.deprecated << " @" << c.classVersion;
  }
}

TEST(RecordRegistration, FailuresNameTheClassesAndPublishNothing) {
  // The module name depends on the built binary, so it is looked up from the address of a function
  // in this file and spliced into the expected messages.
  const std::string module = SerializableDataDeclarations::ModuleOf(reinterpret_cast<const void*>(&ShapeDeclarations));
  ASSERT_FALSE(module.empty());
  struct Case {
    const char* name;
    SerializableDataLibrary::DeclarationList declarations;
    // Compared in full, so the order of the names counts: the class being added comes first, the
    // earlier owner second. In the last case Child's own cf1 takes "k" before the base fields are
    // added, so the message blames Parent's pf1.
    std::string message;
  } cases[] = {
      {"not default-constructible",
       {RT_DECLARE(reg::NoDefault, c.Attribute(SerializableDataClassAttribute());)},
       "ClassType:reg::NoDefault don't have constructor with no parameters"},
      {"same short name in two namespaces",
       {RT_DECLARE(ns1::Same, c.Attribute(SerializableDataClassAttribute());),
        RT_DECLARE(ns2::Same, c.Attribute(SerializableDataClassAttribute(""));)},
       "Same:ns2::Same, " + module + " is already registered by ns1::Same, " + module +
           " in Serializable data lib"},
      {"a built-in kind's name",
       {RT_DECLARE(reg::Named, c.Attribute(SerializableDataClassAttribute("int"));)},
       "int:reg::Named, " + module + " is already registered by int in Serializable data lib"},
      {"repeated key in one class",
       {RT_DECLARE(reg::Twice, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("k", a); KX_PROPERTY("k", b);)},
       "Twice: key 'k' of member reg::Twice::b is already used by member a in Serializable data lib"},
      {"repeated key between a class and its base",
       {RT_DECLARE(reg::Parent, c.Attribute(SerializableDataClassAttribute()); KX_FIELD("k", pf1);),
        RT_DECLARE(reg::Child, c.Base<reg::Parent>(); c.Attribute(SerializableDataClassAttribute());
                   KX_FIELD("k", cf1);)},
       "Child: key 'k' of member reg::Parent::pf1 is already used by member cf1 in Serializable data lib"},
  };
  // Gives Instance a known value to compare with. A failed build has to leave exactly this
  // registry published, so that users of Instance don't get a partly filled one.
  auto before = SerializableDataLibrary::CreateInsance();
  for (const Case& c : cases) {
    try {
      SerializableDataLibrary::CreateInsance(c.declarations);
      ADD_FAILURE() << c.name << ": registered";
    } catch (const SerializableDataException& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_EQ(SerializableDataLibrary::Instance(), before) << c.name;
  }
}

TEST(RecordRegistration, CreateInsancePublishesEachNewRegistry) {
  auto first = SerializableDataLibrary::CreateInsance();
  EXPECT_EQ(SerializableDataLibrary::Instance(), first);
  // The program already declares the real batch classes, so the stand-ins of
  // the test model would collide with them here.
  auto second = SerializableDataLibrary::CreateInsance();
  EXPECT_NE(second, first);
  EXPECT_EQ(SerializableDataLibrary::Instance(), second);
  // The probe is declared further down with KX_RECORD and is in no list passed here, so it can
  // only come from the program's own declarations.
  EXPECT_NE(second->GetDataClassHierarchy("RecordRegistryGlobalProbe"), nullptr);
}

}  // namespace

// Declared the ordinary way: joins every registry the program builds.
namespace reg {
struct GlobalProbe : SerializableDataBase {
  rt::Channel channel = rt::Channel::None;
};
}  // namespace reg

KX_RECORD(reg::GlobalProbe) {
  // The wire name has to be unique in the whole program, because this record also enters
  // registries built by other tests, and a second owner of the name would make them throw.
  c.Attribute(SerializableDataClassAttribute("RecordRegistryGlobalProbe"));
  KX_FIELD("channel", channel);
}

namespace {

TEST(RecordRegistration, ProgramDeclarationsJoinEveryRegistry) {
  auto lib = SerializableDataLibrary::CreateInsance();
  const auto* probe = lib->GetDataClassHierarchy("RecordRegistryGlobalProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Declaration->FullName(), "reg::GlobalProbe");
  EXPECT_EQ(probe->Declaration->ModuleName(),
            SerializableDataDeclarations::ModuleOf(reinterpret_cast<const void*>(&ShapeDeclarations)));
  // Equal pointers mean that the field refers to the enum's registered description instead of
  // holding one of its own.
  EXPECT_EQ(probe->ClassFields.Find("channel")->EnumInfo, SerializableDataDeclarations::FindEnum(typeid(rt::Channel)));
  // Explicit lists leave the program's declarations out when asked to.
  SerializableDataLibrary alone({}, false);
  EXPECT_EQ(alone.GetDataClassHierarchy("RecordRegistryGlobalProbe"), nullptr);
}

// Where several names share a value, the one written is the one a halving search meets first.
// Channel has eleven members, indexes 0 to 10: for value 1 the search tries index 5 (Social, 3),
// then index 2, which is OrderPlayer. Platform has seven: value 1 hits GooglePlay at index 3 at
// once, and value 0 goes on to index 1, Apple.
TEST(EnumNames, HalvingSearchPicksTheWrittenName) {
  struct Case {
    int32_t value;
    std::string channel, platform, access;
  } cases[] = {
      {0, "None", "Apple", "None"},
      {1, "OrderPlayer", "GooglePlay", "Read"},
      {2, "Player", "Facebook", "Write"},
      {3, "Social", "WeChat", "Read, Write"},
      {4, "Matchmaking", "Weibo", "Admin"},
      {7, "Friend", "7", "Read, Write, Admin"},
      {8, "Max", "8", "8"},
      {-1, "-1", "-1", "-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnumToString(static_cast<rt::Channel>(c.value)), c.channel) << c.value;
    EXPECT_EQ(EnumToString(static_cast<rt::Platform>(c.value)), c.platform) << c.value;
    // Access is declared as flags, so 7 splits into 1, 2 and 4 and is written as three names. 8
    // matches no member and is written as digits, and so is -1, although all three flag bits are
    // set in it.
    EXPECT_EQ(EnumToString(static_cast<rt::Access>(c.value)), c.access) << c.value;
  }
}

// Names are case-sensitive, and spaces around them are ignored. Digits are accepted even without a
// matching member, as with 99, but 4294967296 is 2^32 and doesn't fit in int32_t. A list is
// combined with OR even for an enum without flags: "Player, Social" gives 2 | 3 = 3.
TEST(EnumNames, ParsingNamesListsAndDigits) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"Player", true, 2},       {"player", false, 0},   {" Player ", true, 2}, {"PlayerAsyncReplay", true, 1},
      {"2", true, 2},            {"-3", true, -3},       {"99", true, 99},      {"Player, Social", true, 3},
      {"Player,", false, 0},     {"", false, 0},         {"Nope", false, 0},    {"4294967296", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at Max, which is 8, a value that no successful row yields, so the check below also
    // proves that a failed parse leaves the output untouched.
    rt::Channel out = rt::Channel::Max;
    EXPECT_EQ(EnumFromString(c.text, out), c.ok) << c.text;
    EXPECT_EQ(static_cast<int32_t>(out), c.ok ? c.value : 8) << c.text;
  }
  rt::Access access{};
  ASSERT_TRUE(EnumFromString("Read, Admin", access));
  // Read is 1 and Admin is 4, so the combined value is 5.
  EXPECT_EQ(static_cast<int32_t>(access), 5);
}

}  // namespace
