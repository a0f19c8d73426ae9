// Handler registration rules: sealed classes, namespace prefixes, class and
// method descriptors, versions, channel filter, first registration wins.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/actions/ActionAttribute.h"
#include "foundation/actions/ActionLibrary.h"
#include "foundation/replay/ActorActionHandleLibrary.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/login/HeartBeat.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/replay/ReplayActionPostHandleDelegate.h"
#include "foundation/replay/ReplayActionPreHandleDelegate.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

namespace handle_test {
// The actions have separate roles. ActionOne and ActionTwo are served by the declarations that the
// tests build by hand, while ActionThree and ActionFour belong to MacroHandler, which every
// InitLibrary call brings in, and are filtered out of the rule comparison.
struct ActionOne : ReplayAction {};
struct ActionTwo : ReplayAction {};
struct ActionThree : ReplayAction {};
struct ActionFour : ReplayAction {};
// Derives from an action but is never declared, so the action library lacks it.
struct UnlistedAction : ReplayAction {};
struct Answer : SerializableDataBase {
  Nullable<std::string> text;
};

// Which handler ran last.
std::string g_ran;
}  // namespace handle_test

// Declaring the record is what makes the action known to the action library. A handler for an
// undeclared action is left out, as the row with UnlistedAction shows.
KX_RECORD(handle_test::ActionOne) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
KX_RECORD(handle_test::ActionTwo) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
KX_RECORD(handle_test::ActionThree) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
KX_RECORD(handle_test::ActionFour) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
KX_RECORD(handle_test::Answer) {
  c.Attribute(SerializableDataClassAttribute("HandleTestAnswer"));
  KX_FIELD("text", text);
}

// Defines a static PreHandle of the pre-handler shape. It notes its name in g_ran and answers
// null, so a test can tell which class was really called even though the delegates look the same
// from outside.
#define HANDLER_BODY(who)                                                                \
  static std::shared_ptr<SerializableDataBase> PreHandle(BaseHandlerContext&, ReplayAction&) { \
    handle_test::g_ran = who;                                                           \
    return nullptr;                                                                     \
  }

namespace LnF::ReplayActions {
class OneHandler final {
 public:
  HANDLER_BODY("OneHandler")
};
// Claims the same action and version as OneHandler, to show that the later of two registrations is
// dropped.
class OneHandlerAgain final {
 public:
  HANDLER_BODY("OneHandlerAgain")
};
// Lacks "final" on purpose, which alone keeps it from being registered.
class OpenHandler {
 public:
  HANDLER_BODY("OpenHandler")
};
class VersionedHandler final {
 public:
  HANDLER_BODY("VersionedHandler")
};
// Paired with HeartBeat, whose channel is Player, so the channel filter can be tried with a
// matching and a non-matching list.
class HeartBeatHandler final {
 public:
  HANDLER_BODY("HeartBeatHandler")
};
// The third parameter and the void result fit the post-handler delegate. Under a pre-handler
// descriptor the same method makes loading throw.
class PostShapedHandler final {
 public:
  static void PreHandle(BaseHandlerContext&, ReplayAction&, const std::shared_ptr<SerializableDataBase>&) {}
};
// Typed result, and a void handler that answers null.
class MacroHandler final {
 public:
  // Returns a derived record type where the delegate returns the base, so registration has to
  // convert the pointer. The action time goes into the text to prove that the context passed by
  // the caller is the one that arrives.
  static std::shared_ptr<handle_test::Answer> PreHandle(BaseHandlerContext& context, ReplayAction&) {
    auto answer = std::make_shared<handle_test::Answer>();
    answer->text = "time " + std::to_string(context.ActionTime);
    return answer;
  }
  static void Quiet(BaseHandlerContext&, ReplayAction&) { handle_test::g_ran = "MacroHandler::Quiet"; }
};
}  // namespace LnF::ReplayActions

namespace LnF::ReplayActionHandlers {
// Its namespace differs from the other handlers' but also starts with LnF, and it is accepted
// under that single prefix.
class CrossHandler final {
 public:
  HANDLER_BODY("CrossHandler")
};
}  // namespace LnF::ReplayActionHandlers

namespace Elsewhere::Handlers {
class ForeignHandler final {
 public:
  HANDLER_BODY("ForeignHandler")
};
}  // namespace Elsewhere::Handlers

// Has no namespace, so no prefix can match it. It is registered only when the prefix check is off.
class GlobalHandler final {
 public:
  HANDLER_BODY("GlobalHandler")
};

// Enters the class into the program-wide list that InitLibrary reads. This holds for every library
// in this program that calls InitLibrary and not only for the test that looks for it.
KX_ACTION_HANDLER(LnF::ReplayActions::MacroHandler) {
  h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionThree)));
  KX_HANDLE_METHOD(PreHandle, ReplayActionPreHandleAttribute());
  // The method's own action type takes the place of the one named on the class. Without it Quiet
  // would claim ActionThree as well, a key that PreHandle already holds.
  KX_HANDLE_METHOD(Quiet, ReplayActionPreHandleAttribute().SetGameActionType(typeid(handle_test::ActionFour)));
}

namespace {

using PreLibrary =
    ActorActionHandleLibrary<ActorActionHandleClassAttribute, ReplayActionPreHandleAttribute, ReplayActionPreHandleDelegate>;
using PostLibrary = ActorActionHandleLibrary<ActorActionHandleClassAttribute, ReplayActionPostHandleAttribute,
                                             ReplayActionPostHandleDelegate>;
using Decl = std::shared_ptr<const ActorActionHandleClassDeclaration>;

// A handler class serving `action` through its PreHandle, optionally at a version.
template <class T>
Decl Serving(const std::type_info& action, const char* version = nullptr) {
  // Builds the declaration directly and leaves the program-wide list alone, so each test decides
  // which classes its library sees and in which order.
  return MakeActorActionHandleClassDeclaration<T>([&](ActorActionHandleClassBuilder<T>& h) {
    h.Attribute(ActorActionHandleClassAttribute(action));
    // Without this descriptor the handler is filed under the version "default". The null default
    // argument therefore tests that case and not an empty version.
    if (version) h.Attribute(MultiVersionHandleAttribute(version));
    h.template Method<&T::PreHandle>("PreHandle", ReplayActionPreHandleAttribute());
  });
}

std::shared_ptr<ActionLibrary> Actions() { return std::make_shared<ActionLibrary>(std::nullopt, std::vector<std::type_index>{}); }

struct Expected {
  std::type_index action;
  std::string version;
  std::string handler;
};

// An empty expected list means that nothing may be registered. The order of classes matters,
// because the first claim on an action and version wins.
struct Case {
  const char* name;
  std::vector<Decl> classes;
  bool disablePrefix = false;
  Nullable<std::vector<ActionChannel>> channels;
  std::vector<Expected> expected;
};

}  // namespace

// Each row loads its declarations into a new library. The test then compares the complete set of
// registered keys and calls each expected handler, so both a surplus entry and a wrong target are
// caught.
TEST(ActorActionHandleLibraryTest, RegistrationRules) {
  using namespace LnF::ReplayActions;
  const std::type_index one = typeid(handle_test::ActionOne);
  const std::type_index two = typeid(handle_test::ActionTwo);

  auto noClassDescriptor = MakeActorActionHandleClassDeclaration<OneHandler>(
      [](auto& h) { h.template Method<&OneHandler::PreHandle>("PreHandle", ReplayActionPreHandleAttribute()); });
  // The method is listed but carries no descriptor, and so it is not taken as a handler, although
  // its name and shape would fit.
  auto noMethodDescriptor = MakeActorActionHandleClassDeclaration<OneHandler>([](auto& h) {
    h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionOne)));
    h.template Method<&OneHandler::PreHandle>("PreHandle");
  });
  // The descriptor type decides which registry picks a method up. PreLibrary looks for the
  // pre-handle descriptor and passes this one over without an error.
  auto postDescriptorOnly = MakeActorActionHandleClassDeclaration<OneHandler>([](auto& h) {
    h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionOne)));
    h.template Method<&OneHandler::PreHandle>("PreHandle", ReplayActionPostHandleAttribute());
  });
  // Neither the class nor the method names an action, so there is no key to file the handler
  // under, and it is skipped.
  auto noActionAnywhere = MakeActorActionHandleClassDeclaration<OneHandler>([](auto& h) {
    h.Attribute(ActorActionHandleClassAttribute(std::optional<std::type_index>()));
    h.template Method<&OneHandler::PreHandle>("PreHandle", ReplayActionPreHandleAttribute());
  });
  // The class names ActionOne and the method ActionTwo. The method wins, and the expected list has
  // an entry for ActionTwo alone, so the class-level action gets no handler of its own.
  auto methodNamesOther = MakeActorActionHandleClassDeclaration<LnF::ReplayActionHandlers::CrossHandler>([](auto& h) {
    h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionOne)));
    h.template Method<&LnF::ReplayActionHandlers::CrossHandler::PreHandle>(
        "PreHandle", ReplayActionPreHandleAttribute().SetGameActionType(typeid(handle_test::ActionTwo)));
  });
  // With two version descriptors on one class only the first counts: the handler is filed under
  // "3", and "4" gets no entry.
  auto firstVersionWins = MakeActorActionHandleClassDeclaration<VersionedHandler>([](auto& h) {
    h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionOne)));
    h.Attribute(MultiVersionHandleAttribute("3"));
    h.Attribute(MultiVersionHandleAttribute("4"));
    h.template Method<&VersionedHandler::PreHandle>("PreHandle", ReplayActionPreHandleAttribute());
  });

  const std::vector<Case> cases = {
      {"sealed class in an LnF namespace", {Serving<OneHandler>(typeid(handle_test::ActionOne))}, false, std::nullopt,
       {{one, "default", "OneHandler"}}},
      {"class that is not sealed", {Serving<OpenHandler>(typeid(handle_test::ActionOne))}, false, std::nullopt, {}},
      {"namespace without the prefix", {Serving<Elsewhere::Handlers::ForeignHandler>(typeid(handle_test::ActionOne))},
       false, std::nullopt, {}},
      {"prefix check off", {Serving<Elsewhere::Handlers::ForeignHandler>(typeid(handle_test::ActionOne))}, true,
       std::nullopt, {{one, "default", "ForeignHandler"}}},
      {"global namespace", {Serving<GlobalHandler>(typeid(handle_test::ActionOne))}, false, std::nullopt, {}},
      {"global namespace, prefix check off", {Serving<GlobalHandler>(typeid(handle_test::ActionOne))}, true,
       std::nullopt, {{one, "default", "GlobalHandler"}}},
      {"first registration wins",
       {Serving<OneHandler>(typeid(handle_test::ActionOne)), Serving<OneHandlerAgain>(typeid(handle_test::ActionOne))},
       false, std::nullopt, {{one, "default", "OneHandler"}}},
      {"versions are separate keys",
       {Serving<OneHandler>(typeid(handle_test::ActionOne)),
        Serving<VersionedHandler>(typeid(handle_test::ActionOne), "2")},
       false, std::nullopt, {{one, "default", "OneHandler"}, {one, "2", "VersionedHandler"}}},
      {"first version descriptor counts", {firstVersionWins}, false, std::nullopt, {{one, "3", "VersionedHandler"}}},
      {"method descriptor names another action", {methodNamesOther}, false, std::nullopt,
       {{two, "default", "CrossHandler"}}},
      {"no class descriptor", {noClassDescriptor}, false, std::nullopt, {}},
      {"no method descriptor", {noMethodDescriptor}, false, std::nullopt, {}},
      {"descriptor of the other registry", {postDescriptorOnly}, false, std::nullopt, {}},
      {"no action class at all", {noActionAnywhere}, false, std::nullopt, {}},
      {"action class not in the action library", {Serving<OneHandler>(typeid(handle_test::UnlistedAction))}, false,
       std::nullopt, {}},
      {"channel outside the filter", {Serving<HeartBeatHandler>(typeid(HeartBeat))}, false,
       std::vector<ActionChannel>{ActionChannel::PlayerAsyncReplay}, {}},
      {"channel inside the filter", {Serving<HeartBeatHandler>(typeid(HeartBeat))}, false,
       std::vector<ActionChannel>{ActionChannel::Player}, {{typeid(HeartBeat), "default", "HeartBeatHandler"}}},
  };

  auto actions = Actions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new library for each row keeps the first-wins rule from carrying over: a handler left from
    // an earlier row would otherwise hold the ActionOne key.
    PreLibrary library(actions);
    // The prefix and the switch are set before either load, as the check happens while classes are
    // being loaded.
    library.AddNamespacePrefix("LnF");
    library.SetDisableNamespacePrefix(c.disablePrefix);
    // Stores the channel filter; the program's own handlers (MacroHandler) come
    // in here and are left out of the comparison below.
    library.InitLibrary(c.channels);
    // The declarations of the row pass through the same rules as the program's own handlers,
    // including the channel filter stored by the call before. That is why HeartBeatHandler
    // vanishes when only PlayerAsyncReplay is allowed.
    library.LoadFromDeclarations(c.classes);

    std::vector<std::string> found;
    for (const auto& [type, versions] : library.GetActionHandleDelegates()) {
      if (type == typeid(handle_test::ActionThree) || type == typeid(handle_test::ActionFour)) continue;
      for (const auto& [version, handler] : versions) found.push_back(std::string(type.name()) + "@" + version);
    }
    std::vector<std::string> wanted;
    for (const Expected& e : c.expected) wanted.push_back(std::string(e.action.name()) + "@" + e.version);
    // The order is compared too. In the row with two versions "default" is expected ahead of "2",
    // which is the order of registration; sorted text would put "2" first.
    EXPECT_EQ(found, wanted);

    for (const Expected& e : c.expected) {
      // Looks the handler up by the exact action and version and then calls it, since the key
      // alone does not tell which class stands behind it.
      ReplayActionPreHandleDelegate handler = library.GetDelegate(e.action, e.version);
      ASSERT_NE(handler, nullptr);
      // Clears the name left by the previous call, so a delegate that runs nothing cannot pass on
      // an old value.
      handle_test::g_ran.clear();
      BaseHandlerContext context(0, nullptr);
      // An ActionOne is passed even where the key is ActionTwo or HeartBeat. That works because
      // the handlers in these rows take a ReplayAction reference and never look at it.
      handle_test::ActionOne action;
      EXPECT_EQ(handler(context, action), nullptr);
      EXPECT_EQ(handle_test::g_ran, e.handler);
    }
  }
}

TEST(ActorActionHandleLibraryTest, LookupOfMissingClassAndVersion) {
  PreLibrary library(Actions());
  // The same declaration is loaded before and after the prefix is added. Loading it again is
  // harmless, because a repeated action and version is no error and the first entry stays.
  library.LoadFromDeclarations({Serving<LnF::ReplayActions::VersionedHandler>(typeid(handle_test::ActionOne), "2")});
  library.AddNamespacePrefix("LnF");
  library.LoadFromDeclarations({Serving<LnF::ReplayActions::VersionedHandler>(typeid(handle_test::ActionOne), "2")});

  // No handler at all: the action runs without a local pre-handler.
  EXPECT_EQ(library.GetDelegate(typeid(handle_test::ActionTwo), std::string("default")), nullptr);
  // The exact version is found, which shows that the two throwing lookups below fail because of
  // the version and not because the action is missing.
  EXPECT_NE(library.GetDelegate(typeid(handle_test::ActionOne), std::string("2")), nullptr);
  // Handlers exist, but not of this version.
  EXPECT_THROW(library.GetDelegate(typeid(handle_test::ActionOne), std::string("default")), std::out_of_range);
  // Leaving the version out does not select the one that exists: with only "2" registered, this
  // lookup throws as well.
  EXPECT_THROW(library.GetDelegate(typeid(handle_test::ActionOne), std::nullopt), std::out_of_range);
}

// A method that carries the right descriptor but has the wrong signature is an error, whereas the
// unsuitable classes in the rules test are passed over silently.
TEST(ActorActionHandleLibraryTest, MethodWithoutTheDelegateShapeStopsConstruction) {
  auto wrongShape = MakeActorActionHandleClassDeclaration<LnF::ReplayActions::PostShapedHandler>([](auto& h) {
    h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionOne)));
    h.template Method<&LnF::ReplayActions::PostShapedHandler::PreHandle>("PreHandle",
                                                                         ReplayActionPreHandleAttribute());
  });
  PreLibrary pre(Actions());
  pre.AddNamespacePrefix("LnF");
  try {
    // The failure comes from loading, before a lookup or a call, so a wrong signature shows up at
    // start and not when the action first arrives.
    pre.LoadFromDeclarations({wrongShape});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // Only the start and the end of the message are compared: the qualified class, a colon, the
    // result type and the method name, then the closing words. The parameter list between them is
    // left open.
    EXPECT_EQ(std::string(e.what()).rfind("Can't create LnF::ReplayActions::PostShapedHandler:void PreHandle(", 0), 0)
        << e.what();
    EXPECT_TRUE(std::string(e.what()).ends_with(" as delegate")) << e.what();
    // The cause travels nested.
    EXPECT_THROW(std::rethrow_if_nested(e), std::invalid_argument);
  }

  // The same method fits the post-handler shape.
  auto postMarked = MakeActorActionHandleClassDeclaration<LnF::ReplayActions::PostShapedHandler>([](auto& h) {
    // Class, action and method are the same as before; only the descriptor differs, and it sends
    // the method to the post-handler registry.
    h.Attribute(ActorActionHandleClassAttribute(typeid(handle_test::ActionOne)));
    h.template Method<&LnF::ReplayActions::PostShapedHandler::PreHandle>("PreHandle",
                                                                         ReplayActionPostHandleAttribute());
  });
  PostLibrary post(Actions());
  post.AddNamespacePrefix("LnF");
  post.LoadFromDeclarations({postMarked});
  EXPECT_NE(post.GetDelegate(typeid(handle_test::ActionOne), std::string("default")), nullptr);
}

// Here no declaration is passed in, so whatever is found must come from the KX_ACTION_HANDLER
// block above. The null channel list means that no channel is filtered out.
TEST(ActorActionHandleLibraryTest, MacroRegisteredHandlersAreFoundByInitLibrary) {
  PreLibrary library(Actions());
  // Must precede InitLibrary: MacroHandler lives in an LnF namespace and would have no prefix to
  // match.
  library.AddNamespacePrefix("LnF");
  library.InitLibrary(std::nullopt);

  // A typed record result comes back through the delegate.
  ReplayActionPreHandleDelegate typed = library.GetDelegate(typeid(handle_test::ActionThree), std::string("default"));
  ASSERT_NE(typed, nullptr);
  // The time 1546300800 is the part that matters: PreHandle reads it from the context and returns
  // it in the text checked below.
  BaseHandlerContext context(1546300800, std::make_shared<GLibcRandR>(1));
  handle_test::ActionThree three;
  // The delegate returns the base record type, so the cast is needed to reach the text, and it
  // also proves that the Answer object came through intact.
  auto answer = std::dynamic_pointer_cast<handle_test::Answer>(typed(context, three));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->text, "time 1546300800");

  // A handler without a result answers null.
  ReplayActionPreHandleDelegate quiet = library.GetDelegate(typeid(handle_test::ActionFour), std::string("default"));
  ASSERT_NE(quiet, nullptr);
  handle_test::ActionFour four;
  EXPECT_EQ(quiet(context, four), nullptr);
  // Quiet is the only handler that stores this name, so the value shows that the call got through
  // even though the answer is null.
  EXPECT_EQ(handle_test::g_ran, "MacroHandler::Quiet");

  // The post registry finds no post-handlers among them.
  PostLibrary post(Actions());
  post.AddNamespacePrefix("LnF");
  post.InitLibrary(std::nullopt);
  // Null and not an exception, because this registry has no entry for the action in any version.
  // An action with handlers for other versions only would throw.
  EXPECT_EQ(post.GetDelegate(typeid(handle_test::ActionThree), std::string("default")), nullptr);
}

TEST(ActorActionHandleLibraryTest, NeedsAnActionLibrary) {
  // The action library is required at construction, so a null one is refused there and not at the
  // first load.
  EXPECT_THROW(PreLibrary(nullptr), std::invalid_argument);
}
