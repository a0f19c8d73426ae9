/*
 * Translates a sign-in platform kind into the account-service enum by way of names: the kind's
 * member name selects a table entry, and the entry must equal the name of a declared enum member.
 * The table is read on first use and shared by later calls until Reset drops it.
 */
#include "platform/social/SocialPlatformTypeExtension.h"

#include <optional>

#include "foundation/records/SerializableDataDeclarations.h"
#include "platform/social/SocialException.h"
#include "platform/social/SocialResourceText.h"

namespace Vantorel::Social {

namespace {

std::optional<std::map<std::string, std::string>>& Table() {
  static std::optional<std::map<std::string, std::string>> table;
  return table;
}

}  // namespace

const std::map<std::string, std::string>& SocialPlatformTypeExtension::convertDic() {
  if (!Table()) Table() = SocialResourceText::ReadTextMap(ConvertFile);
  return *Table();
}

// Ends the life of the map that convertDic returned by reference, so callers must not hold on to
// it.
void SocialPlatformTypeExtension::Reset() { Table().reset(); }

Kestrix::BaseGame::AccountServicePlatform SocialPlatformTypeExtension::ToAccountServicePlatformType(
    SocialPlatformType type) {
  using Kestrix::BaseGame::AccountServicePlatform;
  const std::string kind = Kestrix::BaseGame::EnumToString(type);
  const auto& table = convertDic();
  auto entry = table.find(kind);
  if (entry == table.end())
    throw SocialException("No account-service platform for \"" + kind + "\" in \"" + ConvertFile + "\".");
  // Member names only, letter for letter: digits or lists would pass any number on to the server.
  const auto* declaration = Kestrix::BaseGame::SerializableDataDeclarations::FindEnum(typeid(AccountServicePlatform));
  // Without a declaration of the enum no name can match, and the call ends in the same exception
  // as a misspelt entry.
  if (declaration)
    for (const auto& [name, value] : declaration->Members())
      if (name == entry->second) return static_cast<AccountServicePlatform>(value);
  throw SocialException("\"" + entry->second + "\" is no account-service platform (for \"" + kind + "\").");
}

}  // namespace Vantorel::Social
