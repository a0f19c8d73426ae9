#pragma once
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

// One resource's pending change, found by comparing a source with the local manifest.
struct UpdateDetailsElement {
  enum class OperatorType {
    Add = 0,     // a new resource
    Delete = 1,  // installed, deletable and no longer listed
    Remove = 2,  // an installed entry to drop: its file is missing or may not be deleted
    Update = 3,  // content changed or file missing
  };
  // Flags: how the change is carried out.
  enum UpdateType : int {
    None = 0,
    Download = 1,
    Extract = 2,
    Copy = 4,  // defined, never set
    Redirect = 8,  // nothing is fetched; only the entry changes
  };

  std::string name;
  OperatorType operatorType = OperatorType::Add;
  int updateType = None;

  bool Has(UpdateType flag) const { return (updateType & flag) != 0; }
};

}  // namespace Vantorel::Kelt::ResourceManagement
