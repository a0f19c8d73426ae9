/*
 * Cuts a story text into a flat list of tokens, plain words and brace tags, in the order they
 * stand in the text. Tokenize walks the pattern's matches, turns the text between them into Words
 * tokens and passes each match to AddTagToken, which splits off the parameter and has TypeOf name
 * the type. A second pass then trims words that follow a clear. Nothing is kept between calls but
 * the tag table and the pattern, both built on first use.
 */
#include "story/text/TextTagParser.h"

#include <map>

#include "engine/device/Log.h"
#include "engine/text/Regex.h"
#include "story/text/TextWhiteSpace.h"

namespace Framework {

namespace {

using TokenType = TextTagParser::TokenType;

// The transparent std::less<> lets find take a string_view without building a string for it.
const std::map<std::string, TokenType, std::less<>>& Tags() {
  static const std::map<std::string, TokenType, std::less<>> tags = {
      {"b", TokenType::BoldStart},      {"/b", TokenType::BoldEnd},      {"i", TokenType::ItalicStart},
      {"/i", TokenType::ItalicEnd},     {"h", TokenType::HighlightStart}, {"/h", TokenType::HighlightEnd},
  };
  return tags;
}

// The shortest run from a brace to the next closing one, on one line.
const engine::text::Regex& TagPattern() {
  // The lazy match finds two tags in {b}Hi{/b}, not one long one. A second opening brace doesn't
  // restart it: {a{b} is one unknown tag.
  static const engine::text::Regex pattern("\\{.*?\\}");
  return pattern;
}

// substr clamps the length, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The rules are tried in this order; the first that fits names the token.
TokenType TypeOf(std::string_view tag) {
  // The comparison is exact: {B} and {b } are both unknown, since neither case nor spaces in the
  // name are evened out.
  auto exact = Tags().find(tag);
  if (exact != Tags().end()) return exact->second;
  if (StartsWith(tag, "color=")) return TokenType::ColorStart;
  if (StartsWith(tag, "a=")) return TokenType::LinkStart;
  if (tag == "/a") return TokenType::LinkEnd;
  if (tag == "/color") return TokenType::ColorEnd;
  if (tag == "wi") return TokenType::WaitForInputNoClear;
  if (tag == "wc") return TokenType::WaitForInputAndClear;
  if (StartsWith(tag, "wp=") || tag == "wp") return TokenType::WaitOnPunctuationStart;
  if (tag == "/wp") return TokenType::WaitOnPunctuationEnd;
  if (StartsWith(tag, "w=") || tag == "w") return TokenType::Wait;
  if (tag == "c") return TokenType::Clear;
  if (StartsWith(tag, "s=") || tag == "s") return TokenType::SpeedStart;
  if (tag == "/s") return TokenType::SpeedEnd;
  if (tag == "x") return TokenType::Exit;
  if (StartsWith(tag, "m=")) return TokenType::Message;
  // From here to flash the prefix alone is enough, so {punch} and {punch=2} get the same type.
  if (StartsWith(tag, "vpunch")) return TokenType::VerticalPunch;
  if (StartsWith(tag, "hpunch")) return TokenType::HorizontalPunch;
  if (StartsWith(tag, "punch")) return TokenType::Punch;
  if (StartsWith(tag, "flash")) return TokenType::Flash;
  if (StartsWith(tag, "audio=")) return TokenType::Audio;
  if (StartsWith(tag, "audioloop=")) return TokenType::AudioLoop;
  if (StartsWith(tag, "audiopause=")) return TokenType::AudioPause;
  if (StartsWith(tag, "audiostop=")) return TokenType::AudioStop;
  return TokenType::Invalid;
}

// Only these four: a line that starts after a clear starts at its first word.
std::string_view TrimLeadingBreaks(std::string_view words) {
  const size_t first = words.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string_view() : words.substr(first);
}

}  // namespace

std::vector<TextTagParser::Token> TextTagParser::Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t position = 0;
  for (const engine::text::RegexMatch& match : TagPattern().Matches(text)) {
    // For Hi{w=0.5} there, the match runs from 2 to 9: Hi becomes Words, the tag a Wait with 0.5,
    // and the rest is added after the loop.
    if (match.Begin() > position) tokens.push_back({TokenType::Words, std::string(text.substr(position, match.Begin() - position))});
    AddTagToken(tokens, match.Text());
    // Moves past the match even when no token was added, which is how an unknown tag vanishes from
    // the text.
    position = match.End();
  }
  if (position < text.size()) tokens.push_back({TokenType::Words, std::string(text.substr(position))});

  bool trimNext = false;
  for (Token& token : tokens) {
    // Only the token right after the clear is trimmed: {c} Hi gives Hi, but {c}{b} Hi keeps its
    // space.
    if (trimNext && token.type == TokenType::Words) token.param = std::string(TrimLeadingBreaks(token.param));
    trimNext = token.type == TokenType::Clear || token.type == TokenType::WaitForInputAndClear;
  }
  return tokens;
}

void TextTagParser::AddTagToken(std::vector<Token>& tokens, std::string_view match) {
  // An empty pair {} ends here, dropped without a warning.
  if (match.size() < 3 || match.front() != '{' || match.back() != '}') return;
  const std::string_view tag = match.substr(1, match.size() - 2);
  const size_t equals = tag.find('=');
  // The first equals sign divides name and parameter; later ones stay in the parameter, so m=a=b
  // gives a=b.
  const std::string_view param = equals == std::string_view::npos ? std::string_view() : tag.substr(equals + 1);
  const TokenType type = TypeOf(tag);
  if (type == TokenType::Invalid) {
    engine::Log::Warning("Invalid text tag " + std::string(tag));
    return;
  }
  tokens.push_back({type, std::string(TextWhiteSpace::Trim(param))});
}

std::string TextTagParser::GetTagHelp() {
  static const char* const kLines[] = {
      "{b} Bold Text {/b}",
      "{i} Italic Text {/i}",
      "{color=red} Color Text (color){/color}",
      nullptr,
      "{s}, {s=60} Writing speed (chars per sec){/s}",
      "{w}, {w=0.5} Wait (seconds)",
      "{wi} Wait for input",
      "{wc} Wait for input and clear",
      "{wp}, {wp=0.5} Wait on punctuation (seconds){/wp}",
      "{c} Clear",
      nullptr,
      "{x} Exit, advance to the next command without waiting for input",
      "{vpunch=0.5} Vertically punch screen (intensity)",
      "{hpunch=0.5} Horizontally punch screen (intensity)",
      "{shake=1} Shake screen (intensity)",
      nullptr,
      "{flash=0.5} Flash screen (duration)",
      "{audio=AudioObjectName} Play Audio Once",
      "{audioloop=AudioObjectName} Play Audio Loop",
      "{audiopause=AudioObjectName} Pause Audio",
      "{audiostop=AudioObjectName} Stop Audio",
  };
  std::string help;
  // A null entry becomes a blank line between groups.
  for (const char* line : kLines) help += line ? std::string("\t") + line + "\n" : std::string("\n");
  return help;
}

}  // namespace Framework
