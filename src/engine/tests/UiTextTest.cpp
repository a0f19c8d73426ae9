/*
 * Checks the path from marked-up text to placed glyphs: parsing tags into styled runs, replacing
 * characters that must not act as markup, then measuring, wrapping, aligning and truncating lines.
 * Parser results are flattened to one string by Runs, so a whole parse can be compared with a
 * table entry. Layout results are compared with sizes that the fixture measures through SDL2_ttf,
 * using a font opened at the same point size as the layout settings.
 */
#include <gtest/gtest.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextLayout.h"

namespace engine {
namespace {

// Writes two uppercase digits per channel with alpha last, so lowercase input such as #00ff00
// compares as #00FF00FF. Nine characters and the terminator fit the buffer.
std::string Hex(Color32 c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

// Runs as "text{b,i,#RRGGBBAA,s=N}" joined by '|'.
std::string Runs(std::string_view text, bool rich = true) {
  std::string out;
  for (const TextRun& r : RichText::Parse(text, rich)) {
    // Even a run with empty text appends "{}", so an empty string here means that this is the
    // first run.
    if (!out.empty()) out += "|";
    std::vector<std::string> style;
    if (r.style.bold) style.push_back("b");
    if (r.style.italic) style.push_back("i");
    // Colour and size appear only when a tag set them: an absent colour or a size of 0 prints
    // nothing. That keeps untagged text apart from text explicitly coloured white.
    if (r.style.color) style.push_back(Hex(*r.style.color));
    if (r.style.size) style.push_back("s=" + std::to_string(r.style.size));
    out += r.text + "{";
    for (size_t i = 0; i < style.size(); ++i) out += (i ? "," : "") + style[i];
    out += "}";
  }
  return out;
}

// One row of the parser table. The name becomes part of the test's name, so it must be unique and
// use only letters and digits.
struct MarkupCase {
  const char* name;
  const char* text;
  const char* runs;
};

class RichTextTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTest, Parses) { EXPECT_EQ(Runs(GetParam().text), GetParam().runs); }

// A tag that is unknown, malformed or unpaired is kept as text instead of being dropped. In the
// crossed case <i> pairs with </i>, which leaves <b> and </b> as plain characters: "<b>" unstyled,
// then "x</b>" in italics. In the nested colours, closing blue brings red back for "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        MarkupCase{"Plain", "plain text", "plain text{}"},
        MarkupCase{"Bold", "<b>bold</b> rest", "bold{b}| rest{}"},
        MarkupCase{"Nested", "<b>a<i>b</i>c</b>", "a{b}|b{b,i}|c{b}"},
        MarkupCase{"HexColour", "<color=#FF000080>r</color>", "r{#FF000080}"},
        MarkupCase{"SixDigitColour", "<color=#00ff00>g</color>", "g{#00FF00FF}"},
        MarkupCase{"NamedColour", "<color=Orange>o</color>", "o{#FFA500FF}"},
        MarkupCase{"NestedColours", "<color=red>a<color=blue>b</color>c</color>",
                   "a{#FF0000FF}|b{#0000FFFF}|c{#FF0000FF}"},
        MarkupCase{"Size", "<size=20>big</size>", "big{s=20}"},
        MarkupCase{"WriterHiddenPart", "He<color=#FFFFFF00>llo</color>", "He{}|llo{#FFFFFF00}"},
        MarkupCase{"UnknownTagStays", "<u>x</u>", "<u>x</u>{}"},
        MarkupCase{"UnclosedTagStays", "<b>x", "<b>x{}"},
        MarkupCase{"CloseWithoutOpenStays", "x</b>", "x</b>{}"},
        MarkupCase{"BadColourStays", "<color=#GG0000FF>x</color>", "<color=#GG0000FF>x</color>{}"},
        MarkupCase{"ShortColourStays", "<color=#FFF>x</color>", "<color=#FFF>x</color>{}"},
        MarkupCase{"UnknownColourNameStays", "<color=rouge>x</color>", "<color=rouge>x</color>{}"},
        MarkupCase{"ZeroSizeStays", "<size=0>x</size>", "<size=0>x</size>{}"},
        MarkupCase{"WordSizeStays", "<size=big>x</size>", "<size=big>x</size>{}"},
        MarkupCase{"CrossedTagsKeepTheOuterAsText", "<b><i>x</b></i>", "<b>{}|x</b>{i}"},
        MarkupCase{"AngleBracketsInText", "a < b > c", "a < b > c{}"},
        MarkupCase{"TagWithoutEnd", "a <b", "a <b{}"},
        MarkupCase{"EmptyText", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTest, WithoutMarkupEverythingIsText) {
  EXPECT_EQ(Runs("<b>x</b>", false), "<b>x</b>{}");
  // The paired tags are stripped, but the final <i> never closes and so stays in the plain text.
  EXPECT_EQ(RichText::PlainText("<b>Hi</b> <color=red>there</color><i>"), "Hi there<i>");
}

TEST(RichTextTest, RunsKnowWhereTheyStartInTheSource) {
  auto runs = RichText::Parse("ab<b>cd</b>e");
  ASSERT_EQ(runs.size(), 3u);
  // Offsets count the markup too: "ab" takes 0 and 1, "<b>" takes 2 to 4, so "cd" starts at 5.
  // "</b>" takes 7 to 10, which puts "e" at 11.
  EXPECT_EQ(runs[1].sourceOffset, 5u);
  EXPECT_EQ(runs[2].sourceOffset, 11u);
}

// Outside text in stand-ins is no markup, and reads and draws as typed.
TEST(RichTextTest, LiteralTextIsShownAsTyped) {
  const std::string name = "{w}<b>x</b>";
  const std::string marked = "<i>" + RichText::Literal(name) + "</i>";
  EXPECT_EQ(std::count(marked.begin(), marked.end(), '<'), 2) << "only <i> and </i> are markup";
  EXPECT_EQ(marked.find_first_of("{}"), std::string::npos);
  auto runs = RichText::Parse(marked);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].style.italic);
  EXPECT_EQ(RichText::PlainText(marked), name);
  EXPECT_EQ(RichText::Unliteral(RichText::Literal("plain")), "plain");
  EXPECT_EQ(RichText::Shown(U'a'), U'a');
  EXPECT_EQ(RichText::Shown(0xE000 + U'<'), U'<');
}

// SDL2_ttf itself, with the same face, is the oracle of widths and line heights.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Initialises the library only if it isn't running yet, so repeated set-ups don't stack up
    // initialisations.
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    std::string path = FontLibrary::Instance().fontFolder() + "/DejaVuSans.ttf";
    // The size must equal fontSize in Settings, or the measured widths and line heights no longer
    // apply to the layouts.
    font = TTF_OpenFont(path.c_str(), 14);
    ASSERT_NE(font, nullptr) << "the DejaVu faces (fonts-dejavu-core) are needed";
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the font may still be null.
    if (font) TTF_CloseFont(font);
  }
  int Width(const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  }
  static TextSettings Settings(float width, float height) {
    TextSettings s;
    s.fontSize = 14;
    s.rect = {0, 0, width, height};
    return s;
  }
  TTF_Font* font = nullptr;
};

TEST_F(TextLayoutTest, PreferredSizeMatchesTheFontLibrary) {
  TextSettings s = Settings(1000, 1000);
  TextLayout l = TextLayouter::Layout("Hello, world", s);
  EXPECT_NEAR(l.preferredWidth, Width("Hello, world"), 2.0);
  EXPECT_FLOAT_EQ(l.preferredHeight, TTF_FontLineSkip(font));
  TextLayout two = TextLayouter::Layout("Hello\nworld", s);
  EXPECT_EQ(two.totalLines, 2);
  EXPECT_FLOAT_EQ(two.preferredHeight, 2 * TTF_FontLineSkip(font));
  EXPECT_NEAR(two.preferredWidth, std::max(Width("Hello"), Width("world")), 2.0);
  // Together with the next check this bounds the bold face: it must be wider than the regular one,
  // but by no more than 11 pixels.
  EXPECT_NEAR(TextLayouter::Layout("<b>Hello</b>", s).preferredWidth, TextLayouter::Layout("Hello", s).preferredWidth + 1,
              10.0);
  EXPECT_GT(TextLayouter::Layout("<b>Hello</b>", s).preferredWidth, TextLayouter::Layout("Hello", s).preferredWidth)
      << "bold is laid out with the bold face";
  EXPECT_GT(TextLayouter::Layout("<size=28>Hello</size>", s).preferredHeight, l.preferredHeight);
}

TEST_F(TextLayoutTest, StandInsAreLaidOutAsTheirCharacters) {
  TextSettings s = Settings(1000, 1000);
  TextLayout l = TextLayouter::Layout(RichText::Literal("{w}<b>"), s);
  std::u32string shown;
  for (const auto& g : l.glyphs) shown.push_back(g.codePoint);
  EXPECT_EQ(shown, U"{w}<b>");
  EXPECT_NEAR(l.preferredWidth, Width("{w}<b>"), 2.0);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  const std::string text = "one two three four five";
  // The box fits three words with a little slack for rounding, but not the fourth. The space at
  // the break stays in the first line's text, yet the line's width must still fit the box.
  const float width = static_cast<float>(Width("one two three")) + 3;
  TextLayout l = TextLayouter::Layout(text, Settings(width, 1000));
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.LineText(0), "one two three ");
  EXPECT_EQ(l.LineText(1), "four five");
  EXPECT_LE(l.lines[0].width, width);
  EXPECT_FLOAT_EQ(l.preferredHeight, 2 * TTF_FontLineSkip(font));

  // A word without spaces is broken by width. About four letters fit, so ten letters need at least
  // three lines.
  TextLayout word = TextLayouter::Layout("abcdefghij", Settings(static_cast<float>(Width("abcd")) + 1, 1000));
  ASSERT_GE(word.lines.size(), 3u);
  EXPECT_EQ(word.LineText(0), "abcd");

  TextSettings overflow = Settings(width, 1000);
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(TextLayouter::Layout(text, overflow).lines.size(), 1u);
}

TEST_F(TextLayoutTest, HiddenCharactersKeepTheirPlaceAndTheLineBreaks) {
  const std::string full = "The quick brown fox jumps over the lazy dog";
  const float width = static_cast<float>(Width("The quick brown")) + 2;
  TextLayout shown = TextLayouter::Layout(full, Settings(width, 1000));
  ASSERT_GE(shown.lines.size(), 3u);
  // The writer reveals a line by colour: the rest is there, with alpha 0.
  for (size_t cut : {1u, 7u, 12u, 20u, 30u}) {
    std::string partial = full.substr(0, cut) + "<color=#FFFFFF00>" + full.substr(cut) + "</color>";
    TextLayout typed = TextLayouter::Layout(partial, Settings(width, 1000));
    ASSERT_EQ(typed.lines.size(), shown.lines.size()) << cut;
    for (size_t i = 0; i < shown.lines.size(); ++i) EXPECT_EQ(typed.LineText(i), shown.LineText(i)) << cut;
    ASSERT_EQ(typed.glyphs.size(), shown.glyphs.size());
    for (size_t i = 0; i < shown.glyphs.size(); ++i) {
      EXPECT_FLOAT_EQ(typed.glyphs[i].x, shown.glyphs[i].x);
      // Markup yields no glyphs while spaces do, so a glyph's index equals its character's index
      // in full and can be compared with cut directly.
      EXPECT_EQ(typed.glyphs[i].color.a, i < cut ? 255 : 0);
    }
  }
}

struct AlignCase {
  const char* name;
  TextAnchor anchor;
  float left;  // of the line, as a fraction of the free width
  float top;   // of the block, as a fraction of the free height (0 = top)
};

// Takes the parameter through WithParamInterface because TextLayoutTest already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, PlacesTheBlockByTheAnchor) {
  const AlignCase& c = GetParam();
  TextSettings s = Settings(300, 100);
  // Centres the box on the origin, with y pointing up: the left edge is at -150 and the top edge
  // at 50. A block 20 high, centred vertically, would have its top at 50 - 80 * 0.5 = 10.
  s.rect = {-150, -50, 300, 100};
  s.alignment = c.anchor;
  TextLayout l = TextLayouter::Layout("Hi", s);
  ASSERT_EQ(l.lines.size(), 1u);
  float freeW = 300 - l.lines[0].width, freeH = 100 - l.height;
  EXPECT_NEAR(l.lines[0].x, -150 + freeW * c.left, 0.01);
  EXPECT_NEAR(l.lines[0].top, 50 - freeH * c.top, 0.01);
  // As y points up, the baseline lies one ascent below the top of the line.
  EXPECT_NEAR(l.glyphs[0].baseline, l.lines[0].top - TTF_FontAscent(font), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignmentTest,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{"UpperCenter", TextAnchor::UpperCenter, .5f, 0},
                                           AlignCase{"UpperRight", TextAnchor::UpperRight, 1, 0},
                                           AlignCase{"MiddleLeft", TextAnchor::MiddleLeft, 0, .5f},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, .5f, .5f},
                                           AlignCase{"MiddleRight", TextAnchor::MiddleRight, 1, .5f},
                                           AlignCase{"LowerLeft", TextAnchor::LowerLeft, 0, 1},
                                           AlignCase{"LowerCenter", TextAnchor::LowerCenter, .5f, 1},
                                           AlignCase{"LowerRight", TextAnchor::LowerRight, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
  // Room for one and a half lines: the first fits and the second would end at two. totalLines
  // still counts all three, and the glyphs of the cut lines remain in the list, marked as not
  // visible.
  TextSettings s = Settings(1000, TTF_FontLineSkip(font) * 1.5f);
  TextLayout cut = TextLayouter::Layout("a\nb\nc", s);
  EXPECT_EQ(cut.totalLines, 3);
  ASSERT_EQ(cut.lines.size(), 1u);
  EXPECT_EQ(cut.LineText(0), "a");
  EXPECT_FALSE(cut.glyphs.back().visible);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(TextLayouter::Layout("a\nb\nc", s).lines.size(), 3u);
}

TEST(FontLibraryTest, AMissingFaceStillLaysTextOut) {
  FontLibrary& fonts = FontLibrary::Instance();
  TextSettings s;
  s.fontFamily = "NoSuchFamily";
  s.rect = {0, 0, 1000, 1000};
  TextLayout l = TextLayouter::Layout("abc", s);
  EXPECT_GT(l.preferredWidth, 0.0f);
  // A page of -1 reports that there is no rasterised glyph to draw, even though layout still gives
  // the text a width above zero.
  EXPECT_EQ(fonts.RasterisedGlyph("NoSuchFamily", FontStyle::Normal, 14, U'a').page, -1);
}

}  // namespace
}  // namespace engine
