// Run-time failures and control transfers.
//
// RunFailure is a failure of the running operation (printer not ready, file
// error, arithmetic error); the failure handling in force catches it.
// The signals below are not failures: they move control to one place of the
// main loop, so that screens that "end in the main menu" never nest calls.
#pragma once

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

// Show the main menu from its start (screen cleared and redrawn).
struct ToMainMenu {};
// Show the stock-list selection screen.
struct ToListSelection {};
// End the program.
struct ProgramExit {};

// Arithmetic that fails instead of going silently infinite.
double Divide(double a, double b);
// Rounds an expression to binary32 as a store does; overflow and NaN fail.
float Store(double x);

}  // namespace tarvex
