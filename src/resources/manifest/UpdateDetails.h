#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "resources/manifest/DownloadInfo.h"
#include "resources/manifest/UpdateDetailsElement.h"

namespace Vantorel::Kelt::ResourceManagement {

// The result of a verify: one element per changed resource, in order, and what
// to fetch. Elements are shared: a combined verify hands a source's element on
// and may change its update type.
class UpdateDetails {
 public:
  using Element = std::shared_ptr<UpdateDetailsElement>;

  // Throws ManifestException when an element of that name is already held (which stays).
  void Add(Element element);
  bool Remove(const std::string& name) { return elements.Remove(name); }
  std::vector<std::string> GetAll() const;
  // Throws ManifestException for a name not held.
  const Element& Get(const std::string& name) const;
  bool Contains(const std::string& name) const { return elements.Contains(name); }

  std::vector<DownloadInfo> downloadList;
  // The changed resources each listed zip brings.
  Kestrix::BaseGame::OrderedMap<std::string, std::vector<std::string>> groupRes;

 private:
  Kestrix::BaseGame::OrderedMap<std::string, Element> elements;
};

}  // namespace Vantorel::Kelt::ResourceManagement
