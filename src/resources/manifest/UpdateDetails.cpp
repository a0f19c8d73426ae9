/*
 * Keeps the update elements by name and answers null, duplicate and unknown names with
 * ManifestException.
 */
#include "resources/manifest/UpdateDetails.h"

#include "resources/manifest/ManifestException.h"

namespace Vantorel::Kelt::ResourceManagement {

void UpdateDetails::Add(Element element) {
  if (!element) throw ManifestException("An update element cannot be null.");
  // Copied before the element is moved into the call below, because the error message still needs
  // the name afterwards.
  std::string name = element->name;
  if (!elements.Add(name, std::move(element))) {
    throw ManifestException("The update details already hold \"" + name + "\".");
  }
}

std::vector<std::string> UpdateDetails::GetAll() const {
  std::vector<std::string> names;
  for (const auto& entry : elements) names.push_back(entry.first);
  return names;
}

// Returns the stored pointer by reference. A caller that needs the element after a Remove must
// hold its own copy of the pointer.
const UpdateDetails::Element& UpdateDetails::Get(const std::string& name) const {
  const Element* element = elements.Find(name);
  if (!element) throw ManifestException("The update details hold no \"" + name + "\".");
  return *element;
}

}  // namespace Vantorel::Kelt::ResourceManagement
