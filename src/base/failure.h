// Run-time failures.
//
// RunFailure is a failure of the running operation (printer not ready, file
// error, arithmetic error); the failure handling in force catches it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace tarvex {

struct RunFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file operation refused by the system; `error` is its errno, whose text
// tells the user why.
struct FileFailure : RunFailure {
  FileFailure(const std::string& what, int error) : RunFailure(what), error(error) {}
  int error;
};

// The system's reason for a failure, in capitals: the text of its error
// number for a file operation, its own text otherwise.
std::string FailureReason(const std::exception& failure);

// Arithmetic that fails instead of going silently infinite.
double Divide(double a, double b);
// Rounds an expression to binary32 as a store does; overflow and NaN fail.
float Store(double x);

}  // namespace tarvex
