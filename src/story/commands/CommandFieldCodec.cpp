/*
 * Defines the node-handle operations here, where Node is included, because the codec header only
 * forward-declares that class and cannot use it as complete.
 */
#include "story/commands/CommandFieldCodec.h"

#include "story/graph/Node.h"

namespace Framework {

void FieldCodec<engine::Handle<Node>>::Read(const engine::json::JsonValue& v, engine::Handle<Node>& out,
                                            const NodeLookup& nodes) {
  out = v.IsNull() ? nullptr : nodes(static_cast<int32_t>(v.AsInt64()));
}

void RemapFieldValue(engine::Handle<Node>& value, const engine::CloneMap& map) { map.Remap(value); }

}  // namespace Framework
