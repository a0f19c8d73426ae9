#pragma once
// Regular expressions over PCRE2 in UTF mode: "." and counts work on code
// points, \s \d \w know Unicode, "." never crosses a line break of any kind
// (unless Singleline), and "$" matches only at the very end of the text, so
// an anchored pattern covers the whole text (a trailing line break included).
// Bytes that are not UTF-8 in a subject never match anything.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class RegexException : public std::runtime_error {
 public:
  RegexException(const std::string& message, size_t offset)
      : std::runtime_error(message), offset_(offset) {}
  // Byte offset in the pattern where compiling failed.
  size_t Offset() const { return offset_; }

 private:
  size_t offset_;
};

// One match: group 0 is the whole match. Offsets are bytes into the subject.
class RegexMatch {
 public:
  struct Group {
    bool matched = false;
    size_t begin = 0;
    size_t end = 0;
    std::string text;
  };

  size_t GroupCount() const { return groups_.size(); }
  const Group& operator[](size_t i) const { return groups_.at(i); }
  const std::string& Text(size_t i = 0) const { return groups_.at(i).text; }
  size_t Begin() const { return groups_[0].begin; }
  size_t End() const { return groups_[0].end; }

 private:
  friend class Regex;
  std::vector<Group> groups_;
};

class Regex {
 public:
  enum Options : unsigned {
    None = 0,
    Singleline = 1,  // "." matches line breaks too
  };

  // The pattern is taken with its length, so it may hold U+0000.
  // Throws RegexException when it does not compile (or is not UTF-8).
  explicit Regex(std::string_view pattern, unsigned options = None);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  bool IsMatch(std::string_view subject) const;
  // The first match starting at or after byte `start`.
  std::optional<RegexMatch> Match(std::string_view subject, size_t start = 0) const;
  // Every match, left to right, none overlapping.
  std::vector<RegexMatch> Matches(std::string_view subject) const;
  // The pieces between matches, each match's captured groups in between.
  std::vector<std::string> Split(std::string_view subject) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
