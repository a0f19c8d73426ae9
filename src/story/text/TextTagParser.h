#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

// Splits a story text into plain words and the tags in braces ({b}, {w=0.5},
// {audio=Thunder}, ...) that the writer acts on.
class TextTagParser {
 public:
  enum class TokenType {
    Invalid = 0,
    Words = 1,
    BoldStart = 2,
    BoldEnd = 3,
    ItalicStart = 4,
    ItalicEnd = 5,
    LinkStart = 6,
    LinkEnd = 7,
    ColorStart = 8,
    ColorEnd = 9,
    HighlightStart = 10,
    HighlightEnd = 11,
    Wait = 12,
    WaitForInputNoClear = 13,
    WaitForInputAndClear = 14,
    WaitOnPunctuationStart = 15,
    WaitOnPunctuationEnd = 16,
    Clear = 17,
    SpeedStart = 18,
    SpeedEnd = 19,
    Exit = 20,
    Message = 21,
    VerticalPunch = 22,
    HorizontalPunch = 23,
    Punch = 24,
    Flash = 25,
    Audio = 26,
    AudioLoop = 27,
    AudioPause = 28,
    AudioStop = 29,
  };

  struct Token {
    TokenType type = TokenType::Invalid;
    // The words of a Words token, the parameter of a tag; empty when none.
    std::string param;
    friend bool operator==(const Token&, const Token&) = default;
  };

  // Unknown tags are dropped with the warning "Invalid text tag <tag>"; a
  // brace left open stays in the words.
  static std::vector<Token> Tokenize(std::string_view text);
  // The tag reference the story editor shows.
  static std::string GetTagHelp();

 private:
  static void AddTagToken(std::vector<Token>& tokens, std::string_view match);
};

}  // namespace Framework
