#pragma once
/// `SendMail`: a button that writes to the support address behind the
/// parental gate. The mail's subject is "Bug <product name> Android"; the
/// subject and `body` are URL-escaped into the "mailto:" link. Without a
/// `Button` on its object it logs "No Button Component to send." and stays
/// inert; without a gate in the scene a click opens nothing.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class SendMail : public engine::MonoBehaviour {
 public:
  /// The support address (a setting).
  std::string email;
  std::string body;

  void OnClick();
  /// The mail's URL as it is opened.
  [[nodiscard]] std::string MailUrl() const;

  void Awake() override;

  static void Describe(engine::Fields<SendMail>& f);
};

}  // namespace Oskavel::Tools
