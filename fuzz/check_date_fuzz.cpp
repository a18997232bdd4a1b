// Any text as a typed date (after two bytes that place the cursor and the
// reply column).
//
// The check gives a real date, a whole YYMMDD number of the date window
// whose month and day exist, or no value after exactly one notice (a beep
// and a pause), or fails, without a notice, only for a month or day beyond
// the number range.
#include <cmath>
#include <optional>

#include "base/failure.h"
#include "fuzz_run.h"
#include "screens/notices.h"
#include "store/date_window.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

void CheckDateNumber(const StockList& sl, float date) {
  const double v = date;
  FUZZ_CHECK(v == std::floor(v));
  // The stored year is two digits, 00..99.
  FUZZ_CHECK(v >= 101 && v <= 991231 && IsRealDate(v));
  const int month = static_cast<int>(v) / 100 % 100;
  const int day = static_cast<int>(v) % 100;
  FUZZ_CHECK(month >= 1 && month <= 12);
  FUZZ_CHECK(day >= 1 && day <= sl.DaysInMonth[month]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  FreshRun run;
  run.rs.con.MoveCursor(data[0] % 27, data[1] % 82);
  const std::string text(AsText(data + 2, size - 2));

  std::optional<float> date;
  bool failed = false;
  try {
    date = CheckDate(run.rs, text, data[1] % 82);
  } catch (const RunFailure&) {
    failed = true;
  }
  const auto& pauses = run.backend.pauses;
  if (failed) {
    FUZZ_CHECK(run.backend.bells == 0);
  } else if (date) {
    FUZZ_CHECK(run.backend.bells == 0 && pauses.empty());
    CheckDateNumber(run.rs.list, *date);
  } else {
    FUZZ_CHECK(run.backend.bells == 1 && pauses.size() == 1 && pauses[0] == 1500);
  }
  return 0;
}
