/*
 * Routes a category to its registered generator and returns that generator's builder, or the
 * stub's when none is registered. Purge and Conjure walk the registered generators only.
 */
#include "foundation/tracking/WakeClient.h"

namespace Kestrix::BaseGame {

WakeClient::WakeClient() : DefaultWaveGenerator(std::make_shared<StubWaveGenerator>()) {}

void WakeClient::RegisterWaveGenerator(const std::string& category, std::shared_ptr<IWaveGenerator> generator) {
  if (!generator) {
    GeneratorStore.Remove(category);
    return;
  }
  GeneratorStore.Set(category, std::move(generator));
}

IWaveGenerator& WakeClient::GetWaveGenerator(std::string_view category) {
  // The reference points into a stored generator, so don't keep it, or a builder taken from it,
  // past a replacement or removal of that category.
  if (auto* found = GeneratorStore.Find(std::string(category))) return **found;
  return *DefaultWaveGenerator;
}

IWaveBuilder& WakeClient::NewSingleWaveBuilder(std::string_view category) {
  return GetWaveGenerator(category).SimpleBuilder();
}

IWaveBuilder& WakeClient::NewGroupWaveBuilder(std::string_view category) {
  return GetWaveGenerator(category).ComplexBuilder();
}

IWaveBuilder& WakeClient::NewCommonWaveBuilder(std::string_view category) {
  return GetWaveGenerator(category).CommonBuilder();
}

IWaveBuilder& WakeClient::NewSigmaGroupWaveBuilder() { return NewGroupWaveBuilder(CategorySigma); }

void WakeClient::Purge() {
  for (auto& entry : GeneratorStore) entry.second->Purge();
}

void WakeClient::Conjure() {
  for (auto& entry : GeneratorStore) entry.second->Conjure();
  // Runs after all deliveries, since a generator may keep its waves on Conjure; without it they
  // would be delivered again next time.
  Purge();
}

}  // namespace Kestrix::BaseGame
