/*
 * Starts a GET on construction and copies its body out once it has succeeded; before that, or
 * after a failure, the body reads as empty.
 */
#include "promo/promo_request.hpp"

#include "engine/scene/world.hpp"
#include "promo/promo_settings.hpp"

namespace Oskavel::TumboPub {

PromoRequest::PromoRequest(std::string url) : _url(std::move(url)) {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return;
  engine::HttpSettings settings;
  settings.timeoutSeconds = PromoSettings::requestTimeoutSeconds;
  settings.maxBytes = PromoSettings::maxRequestBytes;
  _request = engine::HttpClient::Of(*world).Get(_url, settings);
}

// Returns a reference, hence the static texts. A request that has not failed gives the empty one,
// so check `isDone()` before taking it for success.
const std::string& PromoRequest::error() const {
  static const std::string none;
  static const std::string noWorld = "no world to request in";
  if (!_request) return noWorld;
  return _request.failed() ? _request.error() : none;
}

std::vector<uint8_t> PromoRequest::data() const {
  if (!_request.succeeded()) return {};
  const std::span<const uint8_t> bytes = _request.bytes();
  return {bytes.begin(), bytes.end()};
}

std::string PromoRequest::text() const { return _request.succeeded() ? _request.text() : std::string(); }

}  // namespace Oskavel::TumboPub
