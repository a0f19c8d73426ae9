#pragma once
#include <string>
#include <vector>

namespace engine {

// The shader variants a bundle lists for preparing ahead of use. The software
// and SDL renderers compile nothing, so warming up only records that it was asked for.
class ShaderVariantCollection {
 public:
  ShaderVariantCollection(std::string name, std::vector<std::string> shaders)
      : m_name(std::move(name)), m_shaders(std::move(shaders)) {}
  const std::string& name() const { return m_name; }
  const std::vector<std::string>& shaders() const { return m_shaders; }
  int shaderCount() const { return static_cast<int>(m_shaders.size()); }
  bool isWarmedUp() const { return m_warmedUp; }
  void WarmUp() { m_warmedUp = true; }

 private:
  std::string m_name;
  std::vector<std::string> m_shaders;
  bool m_warmedUp = false;
};

}  // namespace engine
