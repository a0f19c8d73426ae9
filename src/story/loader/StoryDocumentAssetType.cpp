// Episode bundles hold their story as a story document; loading it gives the
// story object's template, which the flow hub instantiates.
#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "story/graph/Node.h"
#include "story/graph/Story.h"
#include "story/loader/StoryDocumentLoader.h"

namespace Framework {

namespace {

std::vector<engine::AssetView> DecodeStoryDocument(const engine::AssetDecodeContext& c) {
  std::shared_ptr<const StoryDocument> document;
  try {
    document = StoryDocumentLoader::Parse(c.payload());
  } catch (const StoryDocumentException& e) {
    c.Fail(e.what());
  }
  Story* story = StoryDocumentLoader::BuildPrototype(*document);
  return {engine::AssetView::Of(engine::Handle<engine::GameObject>(story->gameObject()))};
}

const engine::AssetTypeRegistration storyDocumentType(
    {"StoryDocument", {std::type_index(typeid(engine::GameObject))}, DecodeStoryDocument});

}  // namespace

}  // namespace Framework
