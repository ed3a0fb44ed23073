#pragma once
/// Editor markers; they carry no run-time behaviour.

#include <typeindex>

namespace Oskavel::Tools::Attribute {

/// The enumeration whose member names an `EnumMask` field shows in the editor.
struct EnumMaskDisplayAttribute {
  std::type_index type = typeid(void);
};

/// A numeric field edited as non-negative.
struct PositiveOnlyAttribute {};

}  // namespace Oskavel::Tools::Attribute
