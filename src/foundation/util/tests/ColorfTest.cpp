/*
 * Checks the colour helpers against known text and values, and the special characters against
 * their UTF-8 bytes. The hex form is compared with an independent one made by snprintf.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/text/Utf.h"
#include "foundation/util/helpers/Colorf.h"
#include "foundation/util/helpers/UnicodeCharacters.h"

namespace {

using engine::Color;
using engine::Color32;
using Framework::Utils::Colorf;

// Two upper-case digits per channel in the order red, green, blue, alpha: eight characters and a
// terminator, which fit in the 16 bytes.
std::string PrintfHex(Color32 c) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return text;
}

TEST(ColorfTest, HexMatchesThePrintfForm) {
  // Bytes below 16 are included because they need a leading zero: 1 must give "01" and 10 must
  // give "0A".
  for (Color32 c : {Color32(0, 0, 255, 255), Color32(1, 171, 16, 0), Color32(255, 254, 10, 128)})
    EXPECT_EQ(Colorf::ColorToHex(c), PrintfHex(c));
}

TEST(ColorfTest, ColorTextUsesTheColourAsBytes) {
  EXPECT_EQ(Colorf::ColorText(Color(1, 0, 0, 1), "hi"), "<color=#FF0000FF>hi</color>");
  // Channels outside 0..1 are clamped; 0.5 is 127.5 and goes to the even 128.
  EXPECT_EQ(Colorf::ColorText(Color(2, -1, 0.5f, 0), "x"), "<color=#FF008000>x</color>");
}

TEST(ColorfTest, BrightnessAndAlpha) {
  struct Case {
    Color color;
    bool bright;
  } cases[] = {
      {Color(1, 1, 1), true}, {Color(0, 0, 0), false}, {Color(1, 1, 0), true}, {Color(0, 0, 1), false},
      {Color(0, 1, 0), true},  // 1 - 0.587 is below 0.5
  };
  for (const Case& c : cases) EXPECT_EQ(Colorf::IsBright(c.color), c.bright);
  EXPECT_EQ(Colorf::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
  // The byte colour takes its alpha as a byte, 9 here, not as a fraction like the float colour
  // above.
  EXPECT_EQ(Colorf::SetAlpha(Color32(1, 2, 3, 4), 9), Color32(1, 2, 3, 9));
}

TEST(UnicodeCharactersTest, FullwidthSemicolonIsOneCharacter) {
  std::string text;
  // This constant is a single code point and has to be encoded first, while the arrow below can be
  // made into a string directly.
  engine::text::AppendUtf8(text, Framework::Utils::UnicodeCharacters::FULLWIDTH_SEMICOLON);
  EXPECT_EQ(text, "\xEF\xBC\x9B");
  EXPECT_EQ(std::string(Framework::Utils::UnicodeCharacters::ARROW_FILLED_UP), "\xE2\x96\xB2");
}

}  // namespace
