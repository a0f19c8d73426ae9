/*
 * Wraps PCRE2 for matching, repeated matching and splitting of UTF-8 text. The constructor
 * compiles the pattern once, and the searches go through Impl::Run, which copies the groups out of
 * PCRE2's match data so results do not depend on it. Matches builds on Run, and Split builds on
 * Matches. Positions are byte offsets into the subject.
 */
#include "engine/text/Regex.h"

// Has to come before the header, which uses it to map the plain pcre2 names to their 8-bit
// versions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace engine::text {

struct Regex::Impl {
  pcre2_code* code = nullptr;
  // Freeing a null code does nothing, so this also holds when compilation failed and the
  // constructor threw.
  ~Impl() { pcre2_code_free(code); }

  // Runs one match; the result holds every group. Errors (such as a match
  // limit reached) count as no match.
  std::optional<RegexMatch> Run(std::string_view subject, size_t start, uint32_t flags) const {
    if (start > subject.size()) return std::nullopt;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
    if (!data) return std::nullopt;
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, flags,
                         data.get(), nullptr);
    if (rc < 0) return std::nullopt;
    // The count comes from the pattern, not from this match, so groups that took no part still
    // have an entry. Group 0 is the whole match.
    uint32_t count = pcre2_get_ovector_count(data.get());
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    RegexMatch match;
    match.groups_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      RegexMatch::Group& g = match.groups_[i];
      if (ovector[2 * i] == PCRE2_UNSET) continue;
      g.matched = true;
      g.begin = ovector[2 * i];
      g.end = ovector[2 * i + 1];
      // \K can put the end before the start; such a group is empty.
      if (g.end < g.begin) g.end = g.begin;
      g.text.assign(subject.substr(g.begin, g.end - g.begin));
    }
    return match;
  }
};

Regex::Regex(std::string_view pattern, unsigned options) : impl_(std::make_unique<Impl>()) {
  // With DOLLAR_ENDONLY, "$" matches only at the very end and not before a final newline. UCP
  // makes classes such as \w and \d follow Unicode properties.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY;
  if (options & Singleline) flags |= PCRE2_DOTALL;
  // Subjects come from players and files: bad bytes must not fail the match.
  flags |= PCRE2_MATCH_INVALID_UTF;
  std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> context(
      pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
  // Without Singleline, "." then stops at any Unicode line ending, not just at a line feed.
  if (context) pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
  int error = 0;
  PCRE2_SIZE offset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error,
                              &offset, context.get());
  if (!impl_->code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw RegexException(reinterpret_cast<const char*>(message), offset);
  }
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsMatch(std::string_view subject) const { return impl_->Run(subject, 0, 0).has_value(); }

std::optional<RegexMatch> Regex::Match(std::string_view subject, size_t start) const {
  // The whole subject is passed along with the offset, so a lookbehind can still see the text
  // before start.
  return impl_->Run(subject, start, 0);
}

std::vector<RegexMatch> Regex::Matches(std::string_view subject) const {
  std::vector<RegexMatch> out;
  size_t start = 0;
  while (start <= subject.size()) {
    std::optional<RegexMatch> m = impl_->Run(subject, start, 0);
    if (!m) break;
    size_t end = m->End();
    bool empty = end == m->Begin();
    out.push_back(std::move(*m));
    if (!empty) {
      start = end;
      continue;
    }
    // After an empty match try a non-empty one at the same place, else move
    // on by one character.
    std::optional<RegexMatch> again = impl_->Run(subject, end, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
    if (again) {
      start = again->End();
      out.push_back(std::move(*again));
      continue;
    }
    if (end >= subject.size()) break;
    // Steps over UTF-8 continuation bytes too, so the next search starts on a character boundary.
    start = end + 1;
    while (start < subject.size() && (static_cast<unsigned char>(subject[start]) & 0xC0) == 0x80) ++start;
  }
  return out;
}

std::vector<std::string> Regex::Split(std::string_view subject) const {
  std::vector<std::string> out;
  size_t last = 0;
  for (const RegexMatch& m : Matches(subject)) {
    out.emplace_back(subject.substr(last, m.Begin() - last));
    // Captured separators are kept between the pieces: "(,)" on "a,b" gives "a", "," and "b".
    for (size_t i = 1; i < m.GroupCount(); ++i)
      if (m[i].matched) out.push_back(m[i].text);
    last = m.End();
  }
  // The tail is added even when empty, so no match returns the whole subject and a separator at
  // the end leaves a final empty piece.
  out.emplace_back(subject.substr(last));
  return out;
}

}  // namespace engine::text
