/*
 * Derives two spellings of the class name on each call: "A::B::C" gives "C", and with module "m"
 * gives "A::B::C, m".
 */
#include "foundation/records/ClassDeclarationBase.h"

namespace Kestrix::BaseGame {

std::string ClassDeclarationBase::ShortName() const {
  size_t pos = m_FullName.rfind("::");
  return pos == std::string::npos ? m_FullName : m_FullName.substr(pos + 2);
}

std::string ClassDeclarationBase::QualifiedName() const {
  return m_ModuleName.empty() ? m_FullName : m_FullName + ", " + m_ModuleName;
}

}  // namespace Kestrix::BaseGame
