/*
 * Turns arithmetic trouble into a thrown RunFailure and any failure into capital text.
 */
#include "base/failure.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/conversions.h"

namespace tarvex {

double Divide(double a, double b) {
  // Negative zero is caught too, since -0.0 == 0.0.
  if (b == 0.0) throw RunFailure("Division by zero");
  return a / b;
}

std::string FailureReason(const std::exception& failure) {
  if (const auto* file = dynamic_cast<const FileFailure*>(&failure)) {
    return UpperCase(std::strerror(file->error));
  }
  return UpperCase(failure.what());
}

float Store(double x) {
  // Infinity passes this test and ends in the overflow branch below.
  if (std::isnan(x)) throw RunFailure("Illegal function call");
  if (std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) {
    // Values that round to FLT_MAX still fit.
    const float f = static_cast<float>(x);
    if (std::isinf(f)) throw RunFailure("Overflow");
    return f;
  }
  return static_cast<float>(x);
}

}  // namespace tarvex
