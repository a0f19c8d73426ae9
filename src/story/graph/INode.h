#pragma once
#include <vector>

namespace Framework {

// A node of the story graph as the node editor sees it.
class INode {
 public:
  virtual ~INode() = default;
  // The nodes that lead here.
  virtual std::vector<INode*> inputNodes() const = 0;
  // The nodes this one can lead to.
  virtual std::vector<INode*> outputNodes() const = 0;
};

}  // namespace Framework
