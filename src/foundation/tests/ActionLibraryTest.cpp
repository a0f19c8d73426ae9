// The action registry: which classes it holds, their descriptors, and the
// channel filter.
#include <gtest/gtest.h>

#include "foundation/actions/ActionLibrary.h"
#include "foundation/actions/ActionParameterAttribute.h"
#include "foundation/actions/ActionItem.h"
#include "foundation/actions/DeleteCheckPoint.h"
#include "foundation/messages/ProcessBatchMessagesAction.h"
#include "foundation/messages/ProcessMessageAction.h"
#include "foundation/messages/PullMessagesAction.h"
#include "foundation/actions/ReplayAction.h"
#include "foundation/actions/SaveCheckPoint.h"
#include "foundation/records/SerializableDataRegistration.h"

using namespace Kestrix::BaseGame;

namespace library_test {
// The probes have no members because the tests look just at how they are registered below.
struct PlainReplayProbe : ReplayAction {};
// No descriptor of its own: takes the inherited one.
struct DerivedReplayProbe : PlainReplayProbe {};
struct LogoutProbe : BaseAction {};
struct NamedProbe : BaseAction {};
struct SocialProbe : BaseAction {};
// Carries an action descriptor but is not an action.
struct NotAnAction : SerializableDataBase {};
}  // namespace library_test

KX_RECORD(library_test::PlainReplayProbe) {
  c.Base<ReplayAction>();
  // Sets the channel and nothing else, so the pre-handler flag has to come from the replay
  // channel's default.
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}
// There is no Attribute call, so the descriptor has to be found through the Base link to
// PlainReplayProbe.
KX_RECORD(library_test::DerivedReplayProbe) { c.Base<library_test::PlainReplayProbe>(); }
KX_RECORD(library_test::LogoutProbe) {
  c.Base<BaseAction>();
  // The chained setters adjust the descriptor before it is attached. Player has no pre-handler
  // anyway, so the logout flag is the setting that differs from the defaults.
  c.Attribute(ActionAttribute(ActionChannel::Player).SetIsLogoutAction(true).SetHasPreHandler(false));
}
KX_RECORD(library_test::NamedProbe) {
  c.Base<BaseAction>();
  // The second argument replaces the class name in lookups: the library must know RenamedProbe and
  // not NamedProbe.
  c.Attribute(ActionAttribute(ActionChannel::Player, std::string("RenamedProbe")));
}
KX_RECORD(library_test::SocialProbe) {
  c.Base<BaseAction>();
  // Social is neither Player nor a replay channel, so the filter test can tell it apart from both.
  c.Attribute(ActionAttribute(ActionChannel::Social));
}
// No action base is declared, so this shows that a descriptor alone does not get a class into the
// library.
KX_RECORD(library_test::NotAnAction) { c.Attribute(ActionAttribute(ActionChannel::Player)); }

namespace {

// Checks the constructor's defaults: the two replay channels turn HasPreHandler on, the other four
// listed leave it off, and the remaining flags do not depend on the channel.
TEST(ActionAttribute, PreHandlerFollowsTheReplayChannel) {
  struct Case {
    ActionChannel channel;
    bool preHandler;
  };
  const Case cases[] = {
      {ActionChannel::None, false},   {ActionChannel::PlayerAsyncReplay, true}, {ActionChannel::OrderPlayer, true},
      {ActionChannel::Player, false}, {ActionChannel::Social, false},           {ActionChannel::Friend, false},
  };
  for (const Case& c : cases) {
    ActionAttribute a(c.channel);
    EXPECT_EQ(a.HasPreHandler, c.preHandler) << static_cast<int>(c.channel);
    // One expected value serves both checks, because by default the pre-handler goes with the
    // replay channels.
    EXPECT_EQ(a.IsAsyncReplayChannel(), c.preHandler);
    EXPECT_FALSE(a.IsLoginAction || a.IsLogoutAction || a.IsCheatAction || a.HasPostHandler || a.IsInternalAction);
    // No name was passed, so it stays null. The library then uses the class's own name, as the
    // later lookup of SocialProbe shows.
    EXPECT_FALSE(a.ClassName().has_value());
    EXPECT_EQ(a.NowVersion(), 1);
    EXPECT_TRUE(a.Inherited());
  }
}

TEST(ActionLibrary, DescriptorsAsDeclared) {
  // A null filter lets in all channels, so each class in the table must be found.
  auto library = ActionLibrary::CreateInsance(std::nullopt, {});
  struct Case {
    const char* name;
    std::type_index type;
    ActionChannel channel;
    bool preHandler;
  };
  // SaveCheckPoint and DeleteCheckPoint are the telling rows: they are on PlayerAsyncReplay but
  // expect no pre-handler, so their own setting must win over the channel's default.
  const Case cases[] = {
      {"replay action with no further setting", typeid(library_test::PlainReplayProbe),
       ActionChannel::PlayerAsyncReplay, true},
      {"ProcessMessageAction", typeid(ProcessMessageAction), ActionChannel::PlayerAsyncReplay, true},
      {"SaveCheckPoint", typeid(SaveCheckPoint), ActionChannel::PlayerAsyncReplay, false},
      {"DeleteCheckPoint", typeid(DeleteCheckPoint), ActionChannel::PlayerAsyncReplay, false},
      {"PullMessagesAction", typeid(PullMessagesAction), ActionChannel::Player, false},
      {"ProcessBatchMessagesAction", typeid(ProcessBatchMessagesAction), ActionChannel::Player, false},
      {"logout flags", typeid(library_test::LogoutProbe), ActionChannel::Player, false},
  };
  for (const Case& c : cases) {
    auto attribute = library->GetActionAttributeByType(c.type);
    // An assertion that ends the test, because the next lines read through the pointer.
    ASSERT_NE(attribute, nullptr) << c.name;
    EXPECT_EQ(attribute->Channel, c.channel) << c.name;
    EXPECT_EQ(attribute->HasPreHandler, c.preHandler) << c.name;
  }
  EXPECT_TRUE(library->GetActionAttributeByType(typeid(library_test::LogoutProbe))->IsLogoutAction);
  // The derived class carries its base's descriptor, the very same one.
  EXPECT_EQ(library->GetActionAttributeByType(typeid(library_test::DerivedReplayProbe)),
            library->GetActionAttributeByType(typeid(library_test::PlainReplayProbe)));
}

TEST(ActionLibrary, HoldsOnlyConcreteActionsWithDescriptors) {
  auto library = ActionLibrary::CreateInsance(std::nullopt, {typeid(ProcessMessageAction)});
  // Asking with no type is allowed and gives null, just as for an unknown type.
  EXPECT_EQ(library->GetActionAttributeByType(std::nullopt), nullptr);
  // Among the refused types, NotAnAction has a descriptor but no action base, and int is not a
  // record at all.
  for (std::type_index type : {std::type_index(typeid(BaseAction)), std::type_index(typeid(ActorAction)),
                               std::type_index(typeid(ReplayAction)), std::type_index(typeid(ActionItem)),
                               std::type_index(typeid(library_test::NotAnAction)), std::type_index(typeid(int))})
    EXPECT_EQ(library->GetActionAttributeByType(type), nullptr) << type.name();
  EXPECT_EQ(library->ActionBaseType(), std::type_index(typeid(BaseAction)));
  // The null filter is kept as null and not expanded into a list of all channels.
  EXPECT_FALSE(library->SpecificChannels().has_value());
}

TEST(ActionLibrary, FindsActionsByNameWithinTheChannelFilter) {
  struct Case {
    const char* name;
    // Null means no filter, while an empty list lets nothing through; the first and last rows pin
    // down that difference.
    Nullable<std::vector<ActionChannel>> filter;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // The third row names OrderPlayer but expects ProcessMessageAction, which is on
  // PlayerAsyncReplay. One replay channel in the filter therefore admits actions of the other,
  // while PullMessagesAction on Player stays out.
  const Case cases[] = {
      {"no filter",
       std::nullopt,
       {"PullMessagesAction", "ProcessMessageAction", "SaveCheckPoint", "RenamedProbe", "SocialProbe",
        "DerivedReplayProbe"},
       {"NamedProbe", "BaseAction", "NotAnAction"}},
      {"Player only",
       std::vector<ActionChannel>{ActionChannel::Player},
       {"PullMessagesAction", "ProcessBatchMessagesAction", "RenamedProbe"},
       {"ProcessMessageAction", "SaveCheckPoint", "SocialProbe"}},
      {"replay and social",
       std::vector<ActionChannel>{ActionChannel::OrderPlayer, ActionChannel::Social},
       {"ProcessMessageAction", "SocialProbe", "DerivedReplayProbe"},
       {"PullMessagesAction"}},
      {"empty filter", std::vector<ActionChannel>{}, {}, {"PullMessagesAction", "ProcessMessageAction"}},
  };
  for (const Case& c : cases) {
    auto library = ActionLibrary::CreateInsance(c.filter, {});
    // The map by name is built on demand: it is null after creation and ResolveAlterActionMap
    // fills it. The dereference below needs that call first.
    EXPECT_FALSE(library->AlterActionMap().has_value()) << c.name;
    library->ResolveAlterActionMap();
    const auto& byName = *library->AlterActionMap();
    for (const char* n : c.present) EXPECT_TRUE(byName.Contains(n)) << c.name << ": " << n;
    for (const char* n : c.absent) EXPECT_FALSE(byName.Contains(n)) << c.name << ": " << n;
    // Equal sizes mean that no action got lost in the map by name, for instance because two shared
    // a name.
    EXPECT_EQ(byName.size(), library->ActionMap().size()) << c.name;
  }
}

// Each creation publishes its result, so the last call wins. The Player-only registry stays
// published when this test ends, so tests that use the library create their own first.
TEST(ActionLibrary, CreateInsanceReplacesThePublishedRegistry) {
  auto first = ActionLibrary::CreateInsance(std::nullopt, {});
  EXPECT_EQ(ActionLibrary::Instance(), first);
  auto second = ActionLibrary::CreateInsance(std::vector<ActionChannel>{ActionChannel::Player}, {});
  EXPECT_EQ(ActionLibrary::Instance(), second);
  // ProcessMessageAction is on PlayerAsyncReplay: the unfiltered first registry still holds it
  // after being replaced, and the Player-only second one never took it in.
  EXPECT_NE(first->GetActionAttributeByType(typeid(ProcessMessageAction)), nullptr);
  EXPECT_EQ(second->GetActionAttributeByType(typeid(ProcessMessageAction)), nullptr);
}

}  // namespace
