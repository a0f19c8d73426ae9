/*
 * Declares an enumeration and a record that refers to itself through the registration macros, then
 * looks the record up by its registered name to show that the declarations took effect.
 */
#include <gtest/gtest.h>

#include "foundation/SerializableDataLibrary.h"
#include "foundation/SerializableDataRegistration.h"

namespace smoke {
enum class Color : int32_t { Red = 0, Green = 1 };
struct Leaf : Kestrix::BaseGame::SerializableDataBase {
  int32_t a = 0;
  Kestrix::BaseGame::Nullable<std::string> s;
  Color color = Color::Red;
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<Leaf>>> kids;
};
}  // namespace smoke

KX_ENUM(smoke::Color) {
  e.Member("Red", smoke::Color::Red);
  e.Member("Green", smoke::Color::Green);
}

KX_RECORD(smoke::Leaf) {
  c.Attribute(Kestrix::BaseGame::SerializableDataClassAttribute("SmokeLeaf"));
  KX_FIELD("a", a);
  KX_PROPERTY("s", s);
  // The only field that passes an attribute object, because it also selects how the enumeration is
  // serialized.
  KX_FIELD_ATTR(Kestrix::BaseGame::SerializableDataFieldAttribute("color")
                    .SetEnumSerializeMethod(Kestrix::BaseGame::SerializableDataFieldAttribute::SerializeMethod::AsInt),
                color);
  KX_FIELD("kids", kids);
}

TEST(DeclarationSmoke, RegistersDeclaredClass) {
  auto lib = Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  auto* e = lib->GetDataClassHierarchy("SmokeLeaf");
  ASSERT_NE(e, nullptr);
  // The four are a, s, color and kids, so fields, properties and fields with attributes all count.
  EXPECT_EQ(e->ClassFields.size(), 4u);
  EXPECT_EQ(Kestrix::BaseGame::EnumToString(smoke::Color::Green), "Green");
}
