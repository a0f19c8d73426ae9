/*
 * Turns actions, queued items and responses into JSON text with the values of listed keys
 * replaced. Each FlattenAction or FlattenResponse call handles null itself, then goes through
 * Flatten, which serializes the record and redacts the text. Standard exceptions on that path
 * become a message naming the runtime class, so they do not reach the caller. The record registry
 * must exist before real JSON can be produced.
 */
#include "foundation/actions/ActionUtil.h"

#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <typeinfo>

#include "engine/json/JsonRedaction.h"
#include "foundation/records/SerializableDataLibrary.h"

namespace Kestrix::BaseGame {

namespace {

// Keys of the protocol records that hold credentials or proofs of purchase.
constexpr std::array<std::string_view, 11> kRedactedKeys = {
    "session_id",     "token",           "social_token", "bind_token",  "receipt",          "tessaro_receipt",
    "purchase_data",  "original_json",   "signature",    "patch_signatue", "live_event_hashes",
};

// The demangler allocates its buffer with malloc, hence std::free as the deleter. If demangling
// fails, the raw type name is returned.
std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Declared ahead because Flatten uses it before its definition.
std::string RedactJson(std::string_view json);

std::string Flatten(const SerializableDataBase* record) {
  auto library = SerializableDataLibrary::Instance();
  // The callers catch this and put its text into their message.
  if (!library) throw std::runtime_error("the record registry has not been created");
  Nullable<std::string> text;
  library->SerializeToJsonStringAuto(record, text);
  // None becomes an empty string before redaction.
  return RedactJson(text.value_or(""));
}

// Compares the whole key with exact case: "session_id" matches, "session" does not.
bool IsRedactedKey(std::string_view key) {
  for (std::string_view k : kRedactedKeys)
    if (k == key) return true;
  return false;
}

// The JSON text with the values of credential keys replaced.
std::string RedactJson(std::string_view json) {
  return engine::json::RedactJsonValues(json, [](const std::string& key) { return IsRedactedKey(key); });
}

}  // namespace

// Keeps what follows the last dot: "A.B.C" gives "C", a name without a dot is unchanged, and "A."
// gives an empty string.
std::string ActionUtil::ActionNameToShort(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string ActionUtil::FlattenAction(const std::shared_ptr<const BaseAction>& action) {
  if (!action) return "null";
  try {
    return Flatten(action.get());
  } catch (const std::exception& e) {
    // typeid needs the dereferenced object to report the derived class; applied to the pointer it
    // would name only the pointer type.
    const BaseAction& runtime = *action;
    return "Action" + ClassNameOf(typeid(runtime)) + " failed to flatten: " + e.what();
  }
}

std::string ActionUtil::FlattenAction(const std::shared_ptr<const ActionItem>& item) {
  if (!item) return "null";
  try {
    return Flatten(item.get());
  } catch (const std::exception& e) {
    // An item may hold no action, and typeid of a dereferenced null pointer throws, so null is
    // checked first.
    const BaseAction* runtime = item->Action.get();
    std::string actionClass = runtime ? ClassNameOf(typeid(*runtime)) : std::string("null");
    return "Action" + actionClass + " failed to flatten: " + e.what();
  }
}

std::string ActionUtil::FlattenResponse(const std::shared_ptr<const BaseActionResponse>& response) {
  if (!response) return "null";
  try {
    return Flatten(response.get());
  } catch (const std::exception& e) {
    // The message names the class of the result, not of the response. With no result, code 5 and
    // message "busy" it starts "Responsenull:5:busy failed to flatten: ".
    const SerializableDataBase* runtime = response->Result.get();
    std::string resultClass = runtime ? ClassNameOf(typeid(*runtime)) : std::string("null");
    return "Response" + resultClass + ":" + std::to_string(response->ErrorCode) + ":" +
           response->ErrorMessage.value_or("") + " failed to flatten: " + e.what();
  }
}

}  // namespace Kestrix::BaseGame
