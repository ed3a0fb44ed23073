/*
 * A pass has three stages: `OnTriggerEnter` saves the pastry's state and hides it, `Loop` animates
 * the material once per frame, and the end of `Loop` releases the pastry. Handles carry the object
 * and the body from the first stage to the last and are tested before use, so one that has gone
 * meanwhile is skipped. `Reset` is the way out for a pass that must be cut short. The material
 * pair is static, so loopings that run at the same time write to the same offset.
 */
#include "game/mechanisms/looping.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/way_point_area.hpp"

namespace Oskavel::TumboKruffel {
namespace {

void FireAll(std::vector<Tools::Selector>& selectors) {
  for (Tools::Selector& s : selectors) s.Fire();
}

void EnableListener(const engine::Handle<engine::AudioListener>& listener, bool enabled) {
  if (engine::AudioListener* l = listener.Get()) l->SetEnabled(enabled);
}

}  // namespace

TUMBO_COMPONENT(Looping, "Oskavel.TumboKruffel.Looping");

void Looping::Describe(engine::Fields<Looping>& f) {
  f.Add("meshRenderer", &Looping::meshRenderer)
      .Add("exit", &Looping::exit)
      .Add("loopTime", &Looping::loopTime)
      .Add("reverse", &Looping::reverse)
      .Add("forceBaseRotationOnRelease", &Looping::forceBaseRotationOnRelease)
      .Add("rotationToForceOnRelease", &Looping::rotationToForceOnRelease)
      .Add("onEnter", &Looping::onEnter)
      .Add("onExit", &Looping::onExit)
      .Add("timeIntervalSlide", &Looping::timeIntervalSlide)
      .Add("onSlide", &Looping::onSlide);
  f.Operation<&Looping::Reset>("Reset");
}

void Looping::Awake() {
  // The initialiser of a local static runs once, so the hook is registered once however many
  // loopings wake. The comma expression only gives the bool a value. The hook releases the static
  // materials, which would otherwise outlive the world.
  static const bool hooked = (engine::World::AddTeardownHook([] {
                                _displacement.reset();
                                _shared.reset();
                              }),
                              true);
  (void)hooked;
  auto* listener = gameObject().AddComponent<engine::AudioListener>();
  listener->SetEnabled(false);
  _tempListener = listener;
  engine::MeshRenderer* mesh = engine::Require(*this, meshRenderer, "meshRenderer");
  if (mesh == nullptr) return;
  const std::shared_ptr<engine::Material> current = mesh->sharedMaterial();
  if (current == nullptr) return;
  if (_shared != current || _displacement == nullptr) {
    _shared = current;
    _displacement = engine::Material::Instantiate(*current);
  }
}

void Looping::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (Base* pastry = Base::instance()) {
    WayPoint_Area* checkpoint = pastry->LastWaypoint();
    // Only the latest checkpoint is remembered: entries under checkpoints A, A, B, A call
    // `Register` three times, as the return to A counts as a change.
    if (waypointToReset.Get() != checkpoint) {
      waypointToReset = checkpoint;
      if (checkpoint != nullptr) checkpoint->Register(this);
    }
  }
  engine::MeshRenderer* mesh = engine::Require(*this, meshRenderer, "meshRenderer");
  if (mesh != nullptr && _displacement != nullptr) mesh->SetSharedMaterial(_displacement);
  // The object that carries the pastry, not its carrier's root.
  Base* carried = other.gameObject().GetComponentInParent<Base>();
  // Without a `Base` on the collider's object or above it, the collider's own object is moved and
  // hidden instead.
  engine::GameObject& obj = carried != nullptr ? carried->gameObject() : other.gameObject();
  _obj = &obj;
  if (engine::Transform* to = engine::Require(*this, exit, "exit"))
    obj.transform().SetPosition(to->position());
  _rb = other.attachedRigidbody();
  // Read before the object is hidden, so the value is the entry velocity whatever deactivation
  // does to the body.
  _velocity = _rb ? _rb->velocity() : engine::Vector3{0, 0, 0};
  obj.SetActive(false);
  // The routine belongs to this looping and not to the pastry, so hiding the pastry does not stop
  // it.
  _coroutine = StartCoroutine(Loop());
}

engine::Routine Looping::Loop() {
  float t = 0;
  float i = 0;
  FireAll(onEnter);
  EnableListener(_tempListener, true);
  // With `loopTime` 1 and frames of 0.25 s the body runs for t = 0, 0.25, 0.5, 0.75 and 1, as the
  // limit is included. With frames that miss the limit, the last progress written stays short of
  // the end.
  while (t <= loopTime) {
    if (i >= timeIntervalSlide) {
      FireAll(onSlide);
      // The excess is dropped, so an interval is rounded up to whole frames: 0.3 s at frames of
      // 0.125 s fires every 0.375 s.
      i = 0;
    }
    const float a = loopTime > 0 ? t / loopTime : 1;
    const float p = engine::Clamp01(reverse ? 1 - a : a);
    if (_displacement != nullptr) {
      const engine::Vector2 offset = _displacement->GetTextureOffset("_Displacement");
      _displacement->SetTextureOffset("_Displacement", {offset.x, p});
    }
    co_await engine::NextFrame{};
    const float dt = engine::Time::deltaTime();
    t += dt;
    i += dt;
  }
  FireAll(onExit);
  engine::Rigidbody* body = _rb.Get();
  if (forceBaseRotationOnRelease && body != nullptr) {
    // Turned while still hidden, so the pastry does not appear in its old rotation.
    body->transform().SetRotation(engine::Euler(rotationToForceOnRelease));
  }
  if (engine::GameObject* obj = _obj.Get()) obj->SetActive(true);
  EnableListener(_tempListener, false);
  // An entry velocity of (6, 0, 8), speed 10, comes back as (3, 0, 4), speed 5.
  if (body != nullptr) body->SetVelocity(_velocity / 2.0f);
  _coroutine.Reset();
  if (engine::MeshRenderer* mesh = meshRenderer.Get()) mesh->SetSharedMaterial(_shared);
}

// A stopped routine never reaches its own ending, so the renderer, listener and object are
// restored here. `onExit` does not fire, and the saved velocity and forced rotation are not
// applied.
void Looping::Reset() {
  if (_displacement != nullptr) {
    engine::Vector4 v = _displacement->GetVector("_Displacement");
    v.z = 0;
    _displacement->SetVector("_Displacement", v);
  }
  if (engine::MeshRenderer* mesh = meshRenderer.Get()) mesh->SetSharedMaterial(_shared);
  EnableListener(_tempListener, false);
  if (engine::GameObject* obj = _obj.Get()) obj->SetActive(true);
  if (_coroutine) StopCoroutine(_coroutine);
}

}  // namespace Oskavel::TumboKruffel
