#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/game/EnterNameConfig.h"
#include "story/services/INameEntryView.h"

namespace Framework {

// A name box without a screen, for headless play and tests. It checks a
// typed name by the box's rules (EnterNameConfig)
// and hands on only a name that passes; a refused one leaves the box open
// with the refusal's hint.
class NameEntryStandIn : public INameEntryView, public std::enable_shared_from_this<NameEntryStandIn> {
 public:
  static constexpr const char* kBlankHint = Lanternfall::UI::EnterNameConfig::kBlankHint;
  static constexpr const char* kPatternHint = Lanternfall::UI::EnterNameConfig::kPatternHint;
  static constexpr const char* kForbiddenHint = Lanternfall::UI::EnterNameConfig::kForbiddenHint;

  // The text typed before each press of OK; none stops typing and leaves the box open.
  using Typist = std::function<std::optional<std::string>()>;
  // Types each name once, in order.
  static Typist Names(std::vector<std::string> names);

  explicit NameEntryStandIn(Typist typist = nullptr) : m_typist(std::move(typist)) {}

  // Shows the hint; with a typist, the player types and presses OK on the next frame.
  void Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
            std::function<void(const std::string&)> onAccepted) override;
  // A press of OK with the typed text: true once the callback has run with it.
  bool OnClickOK(const std::string& text);
  // The hint a text is refused with, "" when it passes.
  static std::string CheckText(const std::string& text, const std::string& pattern, bool sensitiveWords);

  bool isOpen() const { return static_cast<bool>(m_callBack); }
  // The prompt, or the hint of the last refusal.
  const std::string& hint() const { return m_hint; }
  int openCount() const { return m_openCount; }

 private:
  void TypeAll();

  Typist m_typist;
  std::function<void(const std::string&)> m_callBack;
  std::string m_hint;
  std::string m_pattern;
  bool m_sensitiveWords = true;
  int m_openCount = 0;
};

}  // namespace Framework
