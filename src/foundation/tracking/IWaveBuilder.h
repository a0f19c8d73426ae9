#pragma once
#include <cstdint>
#include <string_view>

namespace Kestrix::BaseGame {

// Builds one tracking event (wave): a name and typed parameters. Every
// operation but Build returns the builder, so calls chain.
class IWaveBuilder {
 public:
  virtual ~IWaveBuilder() = default;

  virtual void Build() = 0;
  virtual IWaveBuilder& AddName(std::string_view name) = 0;
  // The text is parsed as a 32-bit decimal integer (0 when it does not parse).
  virtual IWaveBuilder& AddNumber(std::string_view key, std::string_view text) = 0;
  virtual IWaveBuilder& AddNumber(std::string_view key, int32_t value) = 0;
  virtual IWaveBuilder& AddNumber(std::string_view key, int64_t value) = 0;
  virtual IWaveBuilder& AddString(std::string_view key, std::string_view text) = 0;
  virtual IWaveBuilder& AddFloat(std::string_view key, float value) = 0;
};

}  // namespace Kestrix::BaseGame
