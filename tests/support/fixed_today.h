// Fixes the program's "today" for a test through TARVEX_TODAY, restoring
// what was there when it goes.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tarvex::testing {

class FixedToday {
 public:
  explicit FixedToday(const char* isoDay) {
    if (const char* old = std::getenv("TARVEX_TODAY")) old_ = old;
    ::setenv("TARVEX_TODAY", isoDay, 1);
  }
  ~FixedToday() {
    if (old_) {
      ::setenv("TARVEX_TODAY", old_->c_str(), 1);
    } else {
      ::unsetenv("TARVEX_TODAY");
    }
  }
  FixedToday(const FixedToday&) = delete;
  FixedToday& operator=(const FixedToday&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace tarvex::testing
