/*
 * Turns the JSON entries of an event list into bound calls at load, so that invoking the event
 * needs no lookup by name. LoadListeners hands each entry to LoadListener, which resolves the
 * target, then the operation on that target, then the argument for that operation; each step needs
 * the result of the one before. Errors in the data are raised through the LoadContext.
 * CopyListeners rebinds finished calls to a template's copy, and ReportListenerError logs what a
 * listener threw.
 */
#include "engine/ui/event.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"

namespace engine::detail {
namespace {

// Both casts give null for a null target, so a handle that reads none is named "(destroyed)".
std::string TargetName(const Object* target) {
  if (const auto* object = dynamic_cast<const GameObject*>(target)) return object->name;
  if (const auto* component = dynamic_cast<const Component*>(target)) {
    return component->name() + " (" + component->TypeName() + ")";
  }
  return "(destroyed)";
}

// "objId" is the object; "objId#compId" the component with that id, else the
// first component on objId whose type has that name.
Object* ResolveTarget(const std::string& ref, LoadContext& ctx) {
  const size_t hash = ref.find('#');
  if (hash == std::string::npos) return ctx.ResolveObject(ref);
  // The whole reference is tried first, so an id wins over a type name. In "door#Button" the hash
  // is at 4: without an id match, "Button" is looked up as a type and "door" as the object.
  if (Component* c = ctx.ResolveComponent(ref, [](Component*) { return true; })) return c;
  const ComponentType* type = ComponentType::Find(std::string_view(ref).substr(hash + 1));
  auto* object = dynamic_cast<GameObject*>(ctx.ResolveObject(ref.substr(0, hash)));
  if (type == nullptr || object == nullptr) return nullptr;
  for (const auto& c : object->components()) {
    if (c && &c->type() == type) return c.get();
  }
  return nullptr;
}

// The result refers into `listener`, which must outlive it.
const std::string& ReadText(const Json& listener, const char* key, LoadContext& ctx) {
  const auto it = listener.find(key);
  // Relies on Fail not returning, as `it` is dereferenced below.
  if (it == listener.end()) ctx.Fail(std::string("missing \"") + key + "\"");
  PointerScope scope(ctx, key);
  if (!it->is_string()) WrongType(ctx, "a string", *it);
  return it->get_ref<const std::string&>();
}

PersistentListener LoadListener(const Json& j, LoadContext& ctx, ArgumentKind dynamic) {
  if (!j.is_object()) WrongType(ctx, "a listener {\"target\": ..., \"operation\": ...}", j);
  for (const auto& [key, value] : j.items()) {
    // Rejecting other keys makes a misspelt "argument" a load error instead of a listener that
    // quietly runs without its constant.
    if (key != "target" && key != "operation" && key != "argument") {
      PointerScope scope(ctx, key);
      ctx.Fail("unknown key \"" + key + "\" of a listener");
    }
  }
  const std::string& ref = ReadText(j, "target", ctx);
  const std::string& name = ReadText(j, "operation", ctx);
  Object* target = nullptr;
  {
    PointerScope scope(ctx, "target");
    target = ResolveTarget(ref, ctx);
    if (target == nullptr) ctx.Fail("no object or component \"" + ref + "\"");
  }
  const OperationInfo* op = FindOperation(*target, name);
  if (op == nullptr) {
    PointerScope scope(ctx, "operation");
    const auto* component = dynamic_cast<const Component*>(target);
    ctx.Fail("unknown operation \"" + name + "\" of " + (component ? component->TypeName() : "GameObject"));
  }
  const auto given = j.find("argument");
  OperationArgument argument;
  if (given != j.end()) {
    PointerScope scope(ctx, "argument");
    argument = LoadArgument(*op, *given, ctx, dynamic);
  } else {
    // An absent argument is loaded as JSON null, just like a written one. `given` tells the two
    // apart below: leaving the key out can select the event's value, while a written null for an
    // object argument stays null.
    argument = LoadArgument(*op, Json(), ctx, dynamic);
  }
  // No value: the event's, unless an object argument was written null.
  const bool takesEventValue = KindOf(argument.value) == ArgumentKind::None && TakesDynamic(*op, dynamic) &&
                               (given == j.end() || op->keyed);
  PersistentListener out;
  out.call = {Handle<Object>(target), op->Self(*target), op, std::move(argument)};
  out.dynamic = takesEventValue;
  return out;
}

}  // namespace

void ReportListenerError(const PersistentListener& listener, const char* what) {
  // The target's handle is read only now, after the listener ran, so a listener that destroyed its
  // own target is still reported.
  const std::string operation = listener.call.operation ? listener.call.operation->name : "?";
  Log::Error("Event listener " + TargetName(listener.call.target.Get()) + "." + operation +
             " failed: " + what);
}

void ReportListenerError(const char* what) { Log::Error(std::string("Event listener failed: ") + what); }

std::vector<PersistentListener> LoadListeners(const Json& j, LoadContext& ctx, ArgumentKind dynamic) {
  const size_t n = ArraySize(j, ctx);
  std::vector<PersistentListener> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    PointerScope scope(ctx, i);
    out.push_back(LoadListener(j[i], ctx, dynamic));
  }
  return out;
}

std::vector<PersistentListener> CopyListeners(const std::vector<PersistentListener>& source,
                                              CopyContext& ctx) {
  // Operation, constants and the `dynamic` flag carry over unchanged; only object handles and
  // `self` need remapping.
  std::vector<PersistentListener> out = source;
  for (PersistentListener& l : out) {
    if (auto* ref = std::get_if<Handle<Object>>(&l.call.argument.value)) {
      if (Object* o = ref->Get()) *ref = ctx.Map(o);
    }
    Object* target = l.call.target.Get();
    if (target == nullptr) continue;  // gone: stays skipped
    Object* mapped = ctx.Map(target);
    l.call.target = mapped;
    // `self` was derived from the original target; left as copied, the call would act on the
    // original object.
    l.call.self = l.call.operation->Self(*mapped);
  }
  return out;
}

}  // namespace engine::detail
