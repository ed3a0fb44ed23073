// The XML value reader: any text either reads as a value or is refused with
// engine::ContentError, and a value that reads writes back to a text that
// reads as the same value.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/error.hpp"
#include "engine/xml/xml_serializer.hpp"

namespace {

template <typename T>
void Check(std::string_view text) {
  T value{};
  try {
    value = engine::XmlDeserialize<T>(text);
  } catch (const engine::ContentError&) {
    return;
  }
  const T again = engine::XmlDeserialize<T>(engine::XmlSerialize(value));
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value) && std::isnan(again)) return;
  }
  if (!(again == value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check<bool>(text);
  Check<int32_t>(text);
  Check<uint64_t>(text);
  Check<float>(text);
  Check<double>(text);
  Check<std::string>(text);
  return 0;
}
