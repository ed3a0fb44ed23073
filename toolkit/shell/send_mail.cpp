/*
 * Builds a bug-report mail link from the component's settings and the product name, and opens it
 * through the parental gate on a click.
 */
#include "toolkit/shell/send_mail.hpp"

#include "engine/app/application.hpp"
#include "engine/platform/url_escape.hpp"
#include "engine/scene/component_type.hpp"
#include "toolkit/shell/button_hook.hpp"
#include "toolkit/shell/parental_check_manager.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(SendMail, "Oskavel.Tools.SendMail");

void SendMail::Describe(engine::Fields<SendMail>& f) {
  f.Add("email", &SendMail::email).Add("body", &SendMail::body);
  f.Operation<&SendMail::OnClick>("OnClick");
}

void SendMail::Awake() { detail::HookButton(*this, "No Button Component to send."); }

std::string SendMail::MailUrl() const {
  const std::string subject = "Bug " + engine::Application::productName() + " Android";
  // Escaping keeps characters such as "&" in the subject or body from ending their field early;
  // the address goes in as written.
  return "mailto:" + email + "?subject=" + engine::EscapeUrl(subject) + "&body=" + engine::EscapeUrl(body);
}

void SendMail::OnClick() { ParentalCheckManager::OpenBehindGate(MailUrl()); }

}  // namespace Oskavel::Tools
