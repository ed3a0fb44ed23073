#pragma once
/// The engine's one error type. It carries the exact message that the log
/// shows. It is caught only at isolation points (the runner's task walk, the
/// touch manager's handler walks, a routine's resumption, a component
/// call-back) and never crosses a frame.

#include <stdexcept>
#include <string>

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

}  // namespace engine
