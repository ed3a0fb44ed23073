#pragma once
/// The engine's one error type. It carries the exact message that the log
/// shows. It is caught only at isolation points (the runner's task walk, the
/// touch manager's handler walks, a routine's resumption, a component
/// call-back) and never crosses a frame.

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

/// Raised by contract members that a component does not need.
class NotImplementedError : public Error {
 public:
  NotImplementedError() : Error("The method or operation is not implemented.") {}
  explicit NotImplementedError(const std::string& message) : Error(message) {}
};

/// Bad outside data: a scene file, a store file, a download. The message names
/// the file, the place (a JSON pointer) and the problem.
class ContentError : public Error {
 public:
  explicit ContentError(const std::string& message) : Error(message) {}
  ContentError(const std::string& file, const std::string& pointer, const std::string& problem)
      : Error(file + " " + (pointer.empty() ? std::string("/") : pointer) + ": " + problem) {}
};

/// Raised by a component's `OnValidate` for a field whose value it cannot
/// use. While a scene or template file loads, the loader reports it as a
/// `ContentError` naming the file and the field's JSON pointer
/// ("scenes/A.json /objects/2/components/0/atlas: narrower than 16 px") and
/// the load fails; raised elsewhere (a template copied at run time) it is
/// logged as the call-back's error, "<field>: <problem>".
class InvalidField : public ContentError {
 public:
  InvalidField(std::string field, std::string problem)
      : ContentError(field + ": " + problem), _field(std::move(field)), _problem(std::move(problem)) {}
  [[nodiscard]] const std::string& field() const { return _field; }
  [[nodiscard]] const std::string& problem() const { return _problem; }

 private:
  std::string _field;
  std::string _problem;
};

}  // namespace engine
