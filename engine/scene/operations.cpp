/*
 * Looks up operations by name, fits arguments to them and calls them on scene objects or
 * components. An argument comes either from JSON through LoadArgument, which reports problems
 * through the LoadContext, or from code through Invoke and Bind, which run Check and throw. Self
 * then turns the target into the exact address that the type-erased call expects. The operation
 * records are handed around by pointer, so they have to stay where they are while in use.
 */
#include "engine/scene/operations.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/scene/asset_store.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

using detail::Shown;

// A free function taking Component&, so that the generated call casts its `self` to Component,
// which is what Self passes for common operations.
void SetEnabled(Component& c, bool on) { c.SetEnabled(on); }

// Declared for every component: their `self` is the Component itself.
const std::vector<OperationInfo>& CommonComponentOperations() {
  // Built once and not changed afterwards: IsCommon compares addresses within this vector, and
  // FindOperation returns pointers into it.
  static const std::vector<OperationInfo> ops = [] {
    std::vector<OperationInfo> out;
    out.push_back(detail::MakeOperation<&SetEnabled>());
    out.back().name = "enabled";
    return out;
  }();
  return ops;
}

const std::vector<OperationInfo>& GameObjectOperations() {
  static const std::vector<OperationInfo> ops = [] {
    std::vector<OperationInfo> out;
    out.push_back(detail::MakeOperation<&GameObject::SetActive>());
    out.back().name = "SetActive";
    return out;
  }();
  return ops;
}

// Tells by address, not by name, so a type's own operation called "enabled" is not taken for the
// common one. A copy of a common record would not be recognised either.
bool IsCommon(const OperationInfo& op) {
  const auto& common = CommonComponentOperations();
  return &op >= common.data() && &op < common.data() + common.size();
}

// Gives "an int", "a bool" or "an AudioClip" for the messages.
std::string WithArticle(const std::string& type) {
  const bool vowel = !type.empty() && std::string_view("aeiouAEIOU").find(type[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + type;
}

std::string Wanted(const OperationInfo& op) {
  if (op.parameter == ArgumentKind::None) return op.name + " takes no argument";
  if (op.keyed) return op.name + " takes a name and " + WithArticle(op.parameterType);
  return op.name + " takes " + WithArticle(op.parameterType);
}

// A component parameter is resolved only as a component that the operation accepts. For other
// parameters a '#' in the reference makes it try a component first, then fall through to assets
// and scene objects. The prefix "asset:" is six characters long, so "asset:templates/Name" looks
// up "templates/Name".
Object* ResolveArgumentObject(const OperationInfo& op, const std::string& ref, LoadContext& ctx) {
  if (op.componentParameter || ref.find('#') != std::string::npos) {
    Component* c = ctx.ResolveComponent(ref, [&op](Component* c) { return op.accepts(c); });
    if (c != nullptr) return c;
    if (op.componentParameter) return nullptr;
  }
  if (ref.rfind("asset:", 0) == 0) return ctx.world().assets().Find(ref.substr(6));
  return ctx.ResolveObject(ref);
}

// A value of the wrong JSON type breaks out of the switch to the shared message at the end. This
// relies on ctx.Fail not returning, as nothing is returned after it.
ArgumentValue ReadValue(const OperationInfo& op, const Json& j, LoadContext& ctx) {
  switch (op.parameter) {
    case ArgumentKind::None:
      return {};
    case ArgumentKind::Bool:
      if (!j.is_boolean()) break;
      return j.get<bool>();
    case ArgumentKind::Int: {
      if (!j.is_number_integer()) break;
      // Read as 64 bits first, so that 2147483648 is refused instead of being narrowed to a
      // negative int.
      const long long v = j.get<long long>();
      if (v < INT32_MIN || v > INT32_MAX) ctx.Fail(op.name + ": " + Shown(j) + " is outside the int range");
      return static_cast<int>(v);
    }
    case ArgumentKind::Float:
      // Integers pass this test too, so 3 is read as 3.0.
      if (!j.is_number()) break;
      return j.get<float>();
    case ArgumentKind::String:
      if (!j.is_string()) break;
      return j.get<std::string>();
    case ArgumentKind::Object: {
      if (j.is_null()) return Handle<Object>();
      if (!j.is_string()) break;
      const std::string& ref = j.get_ref<const std::string&>();
      Object* o = ResolveArgumentObject(op, ref, ctx);
      if (o == nullptr) ctx.Fail(op.name + ": no " + op.parameterType + " at \"" + ref + "\"");
      // Needed for assets and scene objects, which were resolved without asking `accepts`.
      if (!op.accepts(o)) ctx.Fail(op.name + ": \"" + ref + "\" is not " + WithArticle(op.parameterType));
      return Handle<Object>(o);
    }
  }
  ctx.Fail(Wanted(op) + ", got " + Shown(j));
}

}  // namespace

const char* KindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Bool:
      return "bool";
    case ArgumentKind::Int:
      return "int";
    case ArgumentKind::Float:
      return "float";
    case ArgumentKind::String:
      return "string";
    case ArgumentKind::Object:
      return "object";
  }
  return "?";
}

namespace detail {
std::string ObjectTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates the text with malloc, hence std::free as the deleter. If it fails,
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string text = status == 0 && name ? name.get() : type.name();
  // Keeps what follows the last "::", so "engine::AudioClip" becomes "AudioClip".
  const size_t colon = text.rfind("::");
  return colon == std::string::npos ? text : text.substr(colon + 2);
}
}  // namespace detail

// The result loses its type as void*, and the call casts it straight back to the class that
// declares the operation, so it must be exactly that subobject's address. Common operations take
// the Component itself; others start from the type's own address and go through `adjust` when a
// base declared them. Null for a target that is neither object nor component.
void* OperationInfo::Self(Object& target) const {
  if (auto* object = dynamic_cast<GameObject*>(&target)) return object;
  auto* component = dynamic_cast<Component*>(&target);
  if (component == nullptr) return nullptr;
  if (IsCommon(*this)) return component;
  void* self = component->type().self(component);
  return adjust ? adjust(self) : self;
}

std::string OperationInfo::Check(OperationArgument& argument) const {
  const ArgumentKind given = KindOf(argument.value);
  if (keyed && argument.key.empty()) return Wanted(*this) + ", got no name";
  if (!keyed && !argument.key.empty()) return name + " takes no name";
  // Has to come before the comparison of kinds, which would refuse an int for a float parameter.
  // An int 3 is replaced by 3.0f in the caller's argument.
  if (given == ArgumentKind::Int && parameter == ArgumentKind::Float) {
    argument.value = static_cast<float>(std::get<int>(argument.value));
    return "";
  }
  if (given != parameter)
    return Wanted(*this) + ", got " + (given == ArgumentKind::None ? "none" : KindName(given));
  if (given == ArgumentKind::Object) {
    const Object* o = std::get<Handle<Object>>(argument.value).Get();
    // An empty handle passes, so an operation with an object parameter can receive null.
    if (o != nullptr && !accepts(o)) return Wanted(*this) + ", got another type of object";
  }
  return "";
}

void OperationInfo::Invoke(Object& target, ArgumentValue value, std::string key) const {
  OperationArgument argument{std::move(value), std::move(key)};
  // Check may convert the value in place, so the call below uses `argument` and not the
  // parameters, which have been moved from.
  if (const std::string problem = Check(argument); !problem.empty()) throw std::invalid_argument(problem);
  call(Self(target), argument.value, argument.key);
}

const OperationInfo* FindOperation(const Object& target, std::string_view name) {
  if (dynamic_cast<const GameObject*>(&target) != nullptr) {
    for (const OperationInfo& op : GameObjectOperations()) {
      if (op.name == name) return &op;
    }
    return nullptr;
  }
  if (const auto* component = dynamic_cast<const Component*>(&target))
    return component->type().FindOperation(name);
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view operation) const {
  for (const OperationInfo& op : operations) {
    if (op.name == operation) return &op;
  }
  // Searched after the type's own operations, so an own one of the same name wins.
  for (const OperationInfo& op : CommonComponentOperations()) {
    if (op.name == operation) return &op;
  }
  return nullptr;
}

BoundOperation Bind(Object& target, const OperationInfo& operation, ArgumentValue value, std::string key) {
  OperationArgument argument{std::move(value), std::move(key)};
  if (const std::string problem = operation.Check(argument); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  // Only the address of `operation` is kept, so the record must outlive the binding. `self` is
  // worked out once here; the handle tells later whether it may still be used.
  return {Handle<Object>(&target), operation.Self(target), &operation, std::move(argument)};
}

// The kinds must match exactly: a dynamic Int does not serve a Float parameter, although a
// constant integer does.
bool TakesDynamic(const OperationInfo& operation, ArgumentKind dynamic) {
  return dynamic != ArgumentKind::None && operation.parameter == dynamic;
}

OperationArgument LoadArgument(const OperationInfo& op, const Json& j, LoadContext& ctx,
                               ArgumentKind dynamic) {
  OperationArgument out;
  // The value stays empty here, either because none is wanted or because the caller supplies it at
  // each call. Otherwise null goes on: it means no object for an object parameter and is an error
  // for the other kinds.
  if (j.is_null() && (op.parameter == ArgumentKind::None || (!op.keyed && TakesDynamic(op, dynamic))))
    return out;
  if (op.parameter == ArgumentKind::None) ctx.Fail(Wanted(op) + ", got " + Shown(j));
  if (!op.keyed) {
    if (j.is_null() && op.parameter != ArgumentKind::Object) ctx.Fail(Wanted(op));
    out.value = ReadValue(op, j, ctx);
    return out;
  }
  // A bare name is enough only when the caller supplies the value; without that, the pair is
  // required below.
  if (j.is_string() && TakesDynamic(op, dynamic)) {
    out.key = j.get<std::string>();
    return out;
  }
  if (!j.is_array() || j.size() != 2 || !j[0].is_string()) {
    ctx.Fail(Wanted(op) + " as [\"name\", value], got " + Shown(j));
  }
  out.key = j[0].get<std::string>();
  // Lives until the return, so that a failure in ReadValue is reported at element 1 of the pair.
  PointerScope scope(ctx, size_t{1});
  out.value = ReadValue(op, j[1], ctx);
  return out;
}

}  // namespace engine
