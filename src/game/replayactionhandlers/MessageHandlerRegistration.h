#pragma once
// Registering message and item handler classes. C++ cannot list the classes
// that implement an interface, so each class is registered once, with its one
// mark, at global scope of a .cpp:
//
//   LNF_MESSAGE_HANDLER(LnF::ReplayActionHandlers::CompensationMessageHandler,
//                       MessageHandlerClassAttribute(PlayerMessageCategory::AttachableMessage, "RedeemMail"));
//   LNF_ITEM_HANDLER(LnF::ReplayActionHandlers::EnergyIAPHandler, ItemHandlerClassAttribute(ItemIdConst::EnergyIAP));
//
// ProcessMessageActionHandler builds its two registries from these lists the
// first time it is used.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/replayactionhandlers/ItemHandler.h"
#include "game/replayactionhandlers/ItemHandlerClassAttribute.h"
#include "game/replayactionhandlers/MessageHandler.h"
#include "game/replayactionhandlers/MessageHandlerClassAttribute.h"

namespace LnF::ReplayActionHandlers {

template <class Interface, class Mark>
struct HandlerClassDeclaration {
  std::string ClassName;
  Mark Attribute;
  std::function<std::shared_ptr<Interface>()> Create;
};

using MessageHandlerDeclaration = HandlerClassDeclaration<MessageHandler, MessageHandlerClassAttribute>;
using ItemHandlerDeclaration = HandlerClassDeclaration<ItemHandler, ItemHandlerClassAttribute>;

// The registered classes, in registration order.
struct HandlerClassDeclarations {
  static std::vector<MessageHandlerDeclaration>& MessageHandlers();
  static std::vector<ItemHandlerDeclaration>& ItemHandlers();

  template <class T>
  static bool AddMessageHandler(const char* className, MessageHandlerClassAttribute mark) {
    static_assert(std::is_base_of_v<MessageHandler, T>, "a message handler implements MessageHandler");
    MessageHandlers().push_back({className, std::move(mark), [] { return std::make_shared<T>(); }});
    return true;
  }
  template <class T>
  static bool AddItemHandler(const char* className, ItemHandlerClassAttribute mark) {
    static_assert(std::is_base_of_v<ItemHandler, T>, "an item handler implements ItemHandler");
    ItemHandlers().push_back({className, std::move(mark), [] { return std::make_shared<T>(); }});
    return true;
  }
};

}  // namespace LnF::ReplayActionHandlers

#define LNF_DETAIL_HANDLER_CAT2(a, b) a##b
#define LNF_DETAIL_HANDLER_CAT(a, b) LNF_DETAIL_HANDLER_CAT2(a, b)

#define LNF_MESSAGE_HANDLER(T, mark)                                                         \
  namespace {                                                                                \
  const bool LNF_DETAIL_HANDLER_CAT(lnfMessageHandler_, __COUNTER__) =                       \
      ::LnF::ReplayActionHandlers::HandlerClassDeclarations::AddMessageHandler<T>(#T, mark); \
  }

#define LNF_ITEM_HANDLER(T, mark)                                                         \
  namespace {                                                                             \
  const bool LNF_DETAIL_HANDLER_CAT(lnfItemHandler_, __COUNTER__) =                       \
      ::LnF::ReplayActionHandlers::HandlerClassDeclarations::AddItemHandler<T>(#T, mark); \
  }
