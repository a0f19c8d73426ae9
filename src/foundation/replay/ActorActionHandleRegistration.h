#pragma once
// Registering replay handlers. C++ cannot enumerate classes, so every handler
// class is registered once, at global scope of a .cpp (of any library):
//
//   namespace LnF::ReplayActions {
//   class SwitchEpisodeHandle final {  // handler classes are final ("sealed")
//    public:
//     static std::shared_ptr<Kestrix::BaseGame::SerializableDataBase> PreHandle(
//         Kestrix::BaseGame::BaseHandlerContext& context, Kestrix::BaseGame::ReplayAction& action);
//   };
//   }
//
//   KX_ACTION_HANDLER(LnF::ReplayActions::SwitchEpisodeHandle) {
//     h.Attribute(Kestrix::BaseGame::ActorActionHandleClassAttribute(typeid(LnF::ReplayActions::SwitchEpisode)));
//     // h.Attribute(Kestrix::BaseGame::MultiVersionHandleAttribute("2"));   // optional; else "default"
//     KX_HANDLE_METHOD(PreHandle, Kestrix::BaseGame::ReplayActionPreHandleAttribute());
//     // A method may serve another action class than the class descriptor's:
//     // KX_HANDLE_METHOD(Other, Kestrix::BaseGame::ReplayActionPreHandleAttribute()
//     //                             .SetGameActionType(typeid(LnF::ReplayActions::OtherAction)));
//   }
//
// The registries take a class only when it is final and (unless the prefix check
// is off) its namespace, read from the class's C++ name, starts with a
// registered prefix ("LnF" for this game). List methods in declaration order.
// Handler shapes:
//   pre-handler:  R (BaseHandlerContext&, ReplayAction&), R void or a
//                 std::shared_ptr to a record (void answers null);
//   post-handler: void (BaseHandlerContext&, ReplayAction&,
//                 const std::shared_ptr<SerializableDataBase>& serverResponse).
// A method whose descriptor asks for a shape it does not have stops the
// registry's construction with "Can't create {class}:{signature} as delegate".
// Handlers cast the context to HandlerContext and the action to its class.
#include "foundation/replay/ActorActionHandleClassAttribute.h"
#include "foundation/replay/ActorActionHandleClassDeclaration.h"
#include "foundation/replay/MultiVersionHandleAttribute.h"
#include "foundation/replay/ReplayActionPostHandleAttribute.h"
#include "foundation/replay/ReplayActionPreHandleAttribute.h"

#define KX_DETAIL_HANDLER_CAT2(a, b) a##b
#define KX_DETAIL_HANDLER_CAT(a, b) KX_DETAIL_HANDLER_CAT2(a, b)

#define KX_ACTION_HANDLER(T) KX_DETAIL_ACTION_HANDLER(T, KX_DETAIL_HANDLER_CAT(kxActionHandlerDeclaration_, __COUNTER__))
#define KX_DETAIL_ACTION_HANDLER(T, NS)                                                   \
  namespace {                                                                             \
  namespace NS {                                                                          \
  using Self = T;                                                                         \
  void Declare(::Kestrix::BaseGame::ActorActionHandleClassBuilder<Self>& h);              \
  const ::Kestrix::BaseGame::ActorActionHandleRegistrar<Self> kRegistrar(&Declare);       \
  }                                                                                       \
  }                                                                                       \
  void NS::Declare([[maybe_unused]] ::Kestrix::BaseGame::ActorActionHandleClassBuilder<Self>& h)

#define KX_HANDLE_METHOD(m, ...) h.Method<&Self::m>(#m __VA_OPT__(, ) __VA_ARGS__)
