// The one reading of typed dates: what a screen's DATE prompt makes of a
// text (YYMMDD in the window, or its fault) beside what a command's date
// option makes of it (a real calendar day of any four-digit year).
#include "store/typed_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"

namespace tarvex {
namespace {

enum class Fault { None, Format, Date };

struct Case {
  std::string text;
  std::optional<float> screen;  // YYMMDD
  Fault fault;                  // the screen's, when no date
  std::optional<int> command;   // YYYYMMDD
};

TEST(TypedDate, EachFormAtTheScreensAndInTheCommands) {
  const std::vector<Case> cases = {
      // Month first, as the screens always read it.
      {"12/24/2026", 261224, Fault::None, 20261224},
      {"12/24/26", 261224, Fault::None, 20261224},
      {" 06/ 5/88", 880605, Fault::None, 19880605},
      {"6/20/4", 40620, Fault::None, 20040620},  // one digit: a year of the window
      {"12/31/88 12.50", 881231, Fault::None, 19881231},
      {"0012/18/26", 261218, Fault::None, 20261218},  // the month is the number 12
      // ISO, with a time of day or not, dashes or slashes.
      {"2026-12-24", 261224, Fault::None, 20261224},
      {" 2026-12-24 ", 261224, Fault::None, 20261224},
      {"2026-1-5", 260105, Fault::None, 20260105},
      {"2000-01-07", 107, Fault::None, 20000107},
      {"2026/12/24", 261224, Fault::None, 20261224},
      {"2026-12-24T10:30", 261224, Fault::None, 20261224},
      {"2026-12-24 10:30", 261224, Fault::None, 20261224},
      {"20261224", 261224, Fault::None, 20261224},
      // The window bounds the screens, not the commands (the backtest reads
      // price files of any year).
      {"1985-12-31", std::nullopt, Fault::Date, 19851231},
      {"12/31/1975", std::nullopt, Fault::Date, 19751231},
      {"2086-01-01", std::nullopt, Fault::Date, 20860101},
      // The screens' table has no leap years; a command needs a real day.
      {"2027-02-29", 270229, Fault::None, std::nullopt},
      {"2/29/2027", 270229, Fault::None, std::nullopt},
      {"2028-02-29", 280229, Fault::None, 20280229},
      // The shape of a date that names no day.
      {"2026-02-30", std::nullopt, Fault::Date, std::nullopt},
      {"2026-13-01", std::nullopt, Fault::Date, std::nullopt},
      {"2026-00-10", std::nullopt, Fault::Date, std::nullopt},
      {"0999-01-01", std::nullopt, Fault::Date, std::nullopt},
      {"20261301", std::nullopt, Fault::Date, std::nullopt},
      {"2026/02/30", std::nullopt, Fault::Date, std::nullopt},  // month 2026
      {"6/20/198", std::nullopt, Fault::Date, std::nullopt},
      // No shape at all.
      {"12-24-2026", std::nullopt, Fault::Format, std::nullopt},  // dashes are year first
      {"24.12.2026", std::nullopt, Fault::Format, std::nullopt},  // day first: CSV files only
      {"2026-12", std::nullopt, Fault::Format, std::nullopt},
      {"2026-12-24x", std::nullopt, Fault::Format, std::nullopt},
      {"261224", std::nullopt, Fault::Format, std::nullopt},
      {"202612245", std::nullopt, Fault::Format, std::nullopt},
      {"", std::nullopt, Fault::Format, std::nullopt},
  };
  StockList sl;
  sl.FillConstantTables();
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    const TypedDate typed = ReadTypedDate(sl, c.text);
    EXPECT_EQ(typed.date, c.screen);
    EXPECT_EQ(typed.badFormat, c.fault == Fault::Format);
    EXPECT_EQ(TypedCalendarDay(c.text), c.command);
  }
}

TEST(TypedDate, PriceFileLinesKeepTheSlashedFormAlone) {
  StockList sl;
  sl.FillConstantTables();
  EXPECT_EQ(ReadSlashedDate(sl, "12/18/26 1 2 3 40.5").date, 261218);
  EXPECT_TRUE(ReadSlashedDate(sl, "2026-12-18 1 2 3 40.5").badFormat);
  EXPECT_TRUE(ReadSlashedDate(sl, "20261218").badFormat);
}

TEST(TypedDate, AMonthBeyondEveryNumberIsTheScreensFailureAndNoCommandDate) {
  StockList sl;
  sl.FillConstantTables();
  EXPECT_THROW(ReadTypedDate(sl, "1E99/1/88"), RunFailure);
  EXPECT_EQ(TypedCalendarDay("1E99/1/88"), std::nullopt);
}

}  // namespace
}  // namespace tarvex
