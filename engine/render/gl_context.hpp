#pragma once
/// Which GL context is live. Names in a `GpuResource` belong to the context
/// whose id they carry; ids are never reused, so names from a closed context
/// are neither drawn nor deleted.

#include <cstdint>

namespace engine::detail {

/// Id of the live context, 0 when none.
[[nodiscard]] uint32_t LiveContext();
/// Called by the display: a fresh id on open, 0 on close.
uint32_t BeginContext();
void EndContext();

}  // namespace engine::detail
