/*
 * Checks the number and text conversions by exact result, mostly through tables of inputs with the
 * text or number each must give. The number cases follow a value through two roundings, first to
 * binary32 and then to the digits that are shown, so an expected text can differ from what the
 * decimal literal suggests. Values that binary32 cannot hold must raise RunFailure, whereas text
 * without a number reads as 0. The tests share no state of their own; the locale test alone
 * changes a setting of the whole process and puts it back.
 */
#include "base/conversions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/failure.h"

namespace tarvex {
namespace {

// The value is a double so that a case can lie between two binary32 numbers or beyond their range;
// the narrowing is part of what is tested.
struct NumberCase {
  double value;
  const char* text;
};

// The first column belongs to the sign, a blank or a minus, and one blank closes the text. A zero
// before the point is dropped, so 0.5 gives " .5 ". Seven significant digits remain: 12345.625 is
// held exactly, its eighth digit is a lone 5, and the result is 12345.63.
TEST(PlainNumber, WritesSignSevenDigitsAndOneBlank) {
  const std::vector<NumberCase> cases = {
      {0.5, " .5 "},
      {-0.25, "-.25 "},
      {12, " 12 "},
      {-3, "-3 "},
      {0, " 0 "},
      {-0.0, " 0 "},
      {1, " 1 "},
      {100, " 100 "},
      {0.1, " .1 "},  // stored as .100000001
      {1.0 / 3.0, " .3333333 "},
      {2.0 / 3.0, " .6666667 "},
      {123.456, " 123.456 "},
      {-1234.5, "-1234.5 "},
      {34.625, " 34.625 "},
      {9999999, " 9999999 "},
      {9999999.4, " 9999999 "},  // binary32 9999999
      {1234567.5, " 1234568 "},
      // Exact ties at the eighth digit go away from zero.
      {1234566.5, " 1234567 "},
      {-1234566.5, "-1234567 "},
      {12345.625, " 12345.63 "},
      // A carry through all seven digits moves the point.
      {0.01, " .01 "},    // stored as .00999999977
      {0.001, " .001 "},  // stored as .000999999931
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows; the message
  // names the value because the line number is the same for each.
  for (const auto& c : cases) {
    EXPECT_EQ(PlainNumber(c.value), c.text) << "value " << c.value;
  }
}

// The form is chosen after the narrowing: 9999999.4 becomes 9999999 and stays fixed, while
// 9999999.5 becomes 10,000,000 and takes the exponent. Trailing zeros of the seven digits are
// dropped, so 10000001 shows as 1E+07.
TEST(PlainNumber, UsesExponentFormFromTenMillion) {
  const std::vector<NumberCase> cases = {
      {1e7, " 1E+07 "},
      {9999999.5, " 1E+07 "},  // binary32 rounds it to 10,000,000
      {10000001, " 1E+07 "},
      {10000005, " 1.000001E+07 "},  // a tie, away from zero
      {12345678, " 1.234568E+07 "},
      {-12345678, "-1.234568E+07 "},
      {16777217, " 1.677722E+07 "},
      {1e8, " 1E+08 "},
      {FLT_MAX, " 3.402823E+38 "},
      {-1e30, "-1E+30 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainNumber(c.value), c.text) << "value " << c.value;
  }
}

// Below 0.01 the number of decimal places decides, counted once the value is cut to seven digits
// and its trailing zeros are gone. .0012345 needs seven places and stays fixed; .001234567 needs
// nine and takes the exponent. Likewise 1e-7 fits, but 1.5e-7 needs eight places and does not.
TEST(PlainNumber, SmallValuesStayFixedWhileSevenPlacesSuffice) {
  const std::vector<NumberCase> cases = {
      {0.005, " .005 "},
      {-0.005, "-.005 "},
      {0.0012345, " .0012345 "},      // stored as .00123449997
      {0.0123456789, " .01234568 "},  // 0.01 or more: always fixed
      {1e-6, " .000001 "},
      {1e-7, " .0000001 "},
      {0.001234567, " 1.234567E-03 "},
      {1.5e-7, " 1.5E-07 "},
      {-1.5e-7, "-1.5E-07 "},
      {1e-8, " 1E-08 "},
      {1e-30, " 1E-30 "},
      {1.4e-45, " 1.401298E-45 "},  // least subnormal
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainNumber(c.value), c.text) << "value " << c.value;
  }
}

// 1e39 is a valid double, so the failure has to come from the binary32 range and not from the
// argument itself.
TEST(PlainNumber, FailsForValuesNoStoreCanHold) {
  EXPECT_THROW(PlainNumber(1e39), RunFailure);
  EXPECT_THROW(PlainNumber(-1e39), RunFailure);
  EXPECT_THROW(PlainNumber(std::numeric_limits<double>::quiet_NaN()), RunFailure);
  EXPECT_THROW(PlainNumber(std::numeric_limits<double>::infinity()), RunFailure);
}

// Only the closing blank goes; the sign's column stays, so a positive number still begins with a
// blank.
TEST(NumberToText, IsThePlainFormWithoutTheTrailingBlank) {
  const std::vector<NumberCase> cases = {
      {12, " 12"},     {-3, "-3"},           {0.5, " .5"},        {0, " 0"},
      {1e7, " 1E+07"}, {1.5e-7, " 1.5E-07"}, {850101, " 850101"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToText(c.value), c.text) << "value " << c.value;
  }
}

struct PatternCase {
  const char* pattern;
  double value;
  const char* text;
};

// The field is as wide as its # marks and point together, and a minus uses up one of the places
// before the point. -99.99 therefore just fills the six columns of "###.##", and -0.5 in "#.##"
// has to give up its leading zero.
TEST(FormatPattern, LaysOutTheDigitField) {
  const std::vector<PatternCase> cases = {
      {"###.##", 0.5, "  0.50"},
      {"###.##", 0, "  0.00"},
      {"###.##", -1.5, " -1.50"},
      {"###.##", 34.625, " 34.63"},  // exact tie, away from zero
      {"###.##", -34.625, "-34.63"},
      {"###.##", 2.675, "  2.67"},  // stored as 2.67499995
      {"###.##", 999.99, "999.99"},
      {"###.##", -99.99, "-99.99"},
      {"###.##", 12, " 12.00"},
      {"##.##", 5.5, " 5.50"},
      {"##.##", 0.125, " 0.13"},  // exact tie
      {"##.##", 0.005, " 0.00"},  // stored just below .005
      {"#######.##", 1234567.5, "1234567.50"},
      {"#######.##", 45.1, "     45.10"},
      {"#.##", 0.995, "1.00"},  // stored as .995000005
      {"#.##", -0.5, "-.50"},   // no room for the zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPattern(c.pattern, c.value), c.text)
        << "pattern " << c.pattern << " value " << c.value;
  }
}

// The sign is taken from the value before it is rounded, so -0.001 keeps its minus although only
// zeros are left to show.
TEST(FormatPattern, SignOfValuesRoundingToZero) {
  const std::vector<PatternCase> cases = {
      {"###.##", -0.001, " -0.00"},
      {"###.##", -0.0, "  0.00"},  // negative zero is zero
      {"###", -0.4, " -0"},
      {"###", 0.4, "  0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPattern(c.pattern, c.value), c.text)
        << "pattern " << c.pattern << " value " << c.value;
  }
}

// A value that does not fit is neither cut nor refused: a % goes in front and the number is
// written at its full width, with the pattern's literal text still behind it. ".##" has no place
// before the point, so even the minus of -0.5 is too much. At 1e38 all digits of the stored
// binary32 value appear, not just seven.
TEST(FormatPattern, MarksValuesTooWideForTheField) {
  const std::vector<PatternCase> cases = {
      {"###.##", 999.996, "%1000.00"},  // rounds up out of the field
      {"###.##", -999.99, "%-999.99"},
      {"###.##", 123456, "%123456.00"},
      {"##.##", -10, "%-10.00"},
      {"#.##", 9.999, "%10.00"},
      {"#######.##", 16777216, "%16777216.00"},
      {"###.##", 1e38, "%99999996802856924650656260769173209088.00"},
      {".##", 1.5, "%1.50"},
      {".##", -0.5, "%-.50"},
      {"###.##,", 1234.5, "%1234.50,"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPattern(c.pattern, c.value), c.text)
        << "pattern " << c.pattern << " value " << c.value;
  }
}

// Characters outside the digit field are copied as they stand; the comma after "###.##" is such a
// literal and groups no digits.
TEST(FormatPattern, KeepsLiteralsAndOtherFieldShapes) {
  const std::vector<PatternCase> cases = {
      {"###.##,", 1.5, "  1.50,"},
      {"###.##,", 12.345, " 12.35,"},  // stored as 12.3450003
      {"Price ###.## each", 12.5, "Price  12.50 each"},
      {"###", 2.5, "  3"},  // tie away from zero
      {"###", 41, " 41"},
      {"##.", 3, " 3."},
      {".##", 0.5, ".50"},
      {"#", 7, "7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPattern(c.pattern, c.value), c.text)
        << "pattern " << c.pattern << " value " << c.value;
  }
}

TEST(FormatPattern, FailsWithoutDigitFieldOrForUnstorableValues) {
  EXPECT_THROW(FormatPattern("abc", 1), RunFailure);
  EXPECT_THROW(FormatPattern("", 1), RunFailure);
  EXPECT_THROW(FormatPattern("###.##", 1e39), RunFailure);
  EXPECT_THROW(FormatPattern("###.##", std::numeric_limits<double>::quiet_NaN()), RunFailure);
}

// A price that fits its field with its cents is laid out by the pattern,
// byte for byte; one that does not is a whole number in the same field.
TEST(FormatPrice, KeepsThePatternWhileTheCentsFit) {
  const std::vector<PatternCase> cases = {
      {"###.##", 999.99, "999.99"},     {"###.##", 0.005, "  0.00"},
      {"###.##", 12.5, " 12.50"},       {"###.##", -99.99, "-99.99"},
      {"###.##", 34.625, " 34.63"},     {"#######.##", 999999.99, "1000000.00"},
      {"S$###.##", 34.625, "S$ 34.63"}, {"###.##,", 1.5, "  1.50,"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPrice(c.pattern, c.value), c.text)
        << "pattern " << c.pattern << " value " << c.value;
    // Compares with FormatPattern itself as well as with the table, so the two functions cannot
    // drift apart for prices that fit. 999999.99 narrows to 1,000,000 and still fits the ten
    // columns of "#######.##" with its cents.
    EXPECT_EQ(FormatPrice(c.pattern, c.value), FormatPattern(c.pattern, c.value));
  }
}

// Here FormatPattern would put a % in front. The whole number is set to the right across the
// entire field, the columns of the point and the cents included: 4766.18 in the six columns of
// "###.##" becomes two blanks and 4766. -999.99 would need seven columns and so becomes -1000.
TEST(FormatPrice, RoundsToAWholeNumberInTheFieldOtherwise) {
  const std::vector<PatternCase> cases = {
      {"###.##", 999.996, "  1000"},  // its cents round out of the field
      {"###.##", 1000, "  1000"},
      {"###.##", 4766.18, "  4766"},
      {"###.##", 4766.5, "  4767"},  // tie away from zero
      {"###.##", 99999.99, "100000"},
      {"###.##", 999999, "999999"},
      {"###.##", -999.99, " -1000"},
      {"###.##", -99999.4, "-99999"},
      {"##.##", 107.2, "  107"},
      {"#######.##", 12345678, "  12345678"},
      {"S$###.##", 4766.18, "S$  4766"},
      {"###.##,", 1234.5, "  1235,"},
      // Wider than the field: the whole number as it stands.
      {"###.##", 999999.99, "1000000"},  // stored as 1,000,000
      {"B$###.##", 1732050.75, "B$1732051"},
      {"###.##", -1000000, "-1000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPrice(c.pattern, c.value), c.text)
        << "pattern " << c.pattern << " value " << c.value;
  }
  // The fallback to a whole number does not extend to values outside binary32; those still fail.
  EXPECT_THROW(FormatPrice("###.##", 1e39), RunFailure);
}

// The expected value is a float, so the comparison is exact, with no tolerance.
struct TextCase {
  const char* text;
  float value;
};

// Blanks are passed over even between digits, so "12 34" is 1234, and reading stops at the first
// character that cannot continue the number: "6/20/84" gives 6. An exponent letter without digits
// is ignored, and D serves as well as E. Too small a number becomes 0 rather than failing, and a
// zero mantissa stays 0 however large its exponent.
TEST(TextToNumber, ReadsTheNumberAtTheStartOfTheText) {
  const std::vector<TextCase> cases = {
      {"", 0},
      {"3,2", 3},
      {"12-20", 12},
      {"6/20/84", 6},
      {"ABC", 0},
      {"-", 0},
      {"+", 0},
      {".", 0},
      {"E5", 0},
      {"--5", 0},
      {"1E", 1},
      {"1E+", 1},
      {"1e5x", 100000},
      {" 1 2 . 5", 12.5f},
      {"12 34", 1234},
      {"  -3.5", -3.5f},
      {"- 5", -5},
      {"+7", 7},
      {"  7  ", 7},
      {".5", 0.5f},
      {"-.25", -0.25f},
      {"1.2.3", 1.2f},
      {"34.625", 34.625f},
      {"0.1", 0.1f},
      {"1.5E3", 1500},
      {"1.5e-3", 0.0015f},
      {"2D2", 200},
      {"2d+2", 200},
      {"1 E 2", 100},
      {"1E-50", 0},
      {"0E999999999999", 0},
      {"0000000000000000000000000000000000000000001", 1},
      {"0.1000000000000000000000000000000000000000001", 0.1f},
      {"3.4028235E38", FLT_MAX},
      {"1.4E-45", 1.4e-45f},
      {"850101", 850101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextToNumber, RoundsTheDecimalValueOnceToBinary32) {
  // Just above the midpoint between 1 and the next binary32: a detour
  // through double lands exactly on the midpoint and rounds down to 1.
  EXPECT_EQ(TextToNumber("1.0000000596046447753906251"), std::nextafter(1.0f, 2.0f));
  // Just below the same midpoint, so the result must stay at 1; together the two lines pin the
  // rounding from both sides.
  EXPECT_EQ(TextToNumber("1.0000000596046447753906249"), 1.0f);
}

TEST(TextToNumber, FailsBeyondTheBinary32Range) {
  for (const char* text : {"1E39", "-1E39", "3.4028236E38", "1E999999999999", "1D40",
                           "99999999999999999999999999999999999999999"}) {
    EXPECT_THROW(TextToNumber(text), RunFailure) << "text \"" << text << "\"";
  }
}

TEST(Conversions, DoNotDependOnTheNumericLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      switched = true;
      break;
    }
  }
  // A setlocale call that fails leaves the locale unchanged, so skipping here needs no restore.
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(PlainNumber(1e-30), " 1E-30 ");
  EXPECT_EQ(PlainNumber(1.5), " 1.5 ");
  EXPECT_EQ(FormatPattern("###.##", 1.5), "  1.50");
  EXPECT_EQ(TextToNumber("1.5"), 1.5f);
  // The locale belongs to the whole process; left switched, it would carry over into tests that
  // run later.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// Ties differ from those of FormatPattern: 2.5 gives 2 here but 3 in the pattern "###". The
// smallest int is written as -2147483647 - 1 because 2147483648 by itself does not fit a 32-bit
// int.
TEST(RoundToWhole, RoundsHalvesToEven) {
  const std::vector<std::pair<double, int>> cases = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-3.5, -4},
      {0, 0},
      {2.4999999, 2},
      {2.5000001, 3},
      {-2.5000001, -3},
      {7, 7},
      {2147483647.0, 2147483647},
      {2147483647.4, 2147483647},
      {-2147483648.5, -2147483647 - 1},  // the even neighbour fits
  };
  for (const auto& [value, whole] : cases) {
    EXPECT_EQ(RoundToWhole(value), whole) << "value " << value;
  }
}

// The range is checked after rounding. 2147483647.4 rounds down and fits, but 2147483647.5 goes to
// the even 2147483648, one too many.
TEST(RoundToWhole, FailsOutsideTheWholeNumbers) {
  for (double value :
       {2147483647.5, -2147483649.0, 1e10, -1e10, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(RoundToWhole(value), RunFailure) << "value " << value;
  }
}

// Floor goes towards minus infinity and Truncate towards zero, so they part only for negative
// numbers with a fraction.
TEST(FloorAndTruncate, DifferForNegativeFractions) {
  EXPECT_EQ(Floor(-2.5), -3);
  EXPECT_EQ(Truncate(-2.5), -2);
  EXPECT_EQ(Floor(2.5), 2);
  EXPECT_EQ(Truncate(2.5), 2);
  EXPECT_EQ(Floor(-3), -3);
  EXPECT_EQ(Truncate(-3), -3);
  EXPECT_EQ(Floor(-0.1), -1);
  EXPECT_EQ(Truncate(-0.1), 0);
}

// Positions count from 1. Lengths that are too long, zero or negative, and starts past the end,
// give a shorter or empty text instead of a failure.
TEST(TextParts, CutAtTheEndsOfTheText) {
  EXPECT_EQ(LeftPart("ABCDE", 2), "AB");
  EXPECT_EQ(LeftPart("ABC", 5), "ABC");
  EXPECT_EQ(LeftPart("ABC", 0), "");
  EXPECT_EQ(LeftPart("ABC", -1), "");
  EXPECT_EQ(RightPart("ABCDE", 2), "DE");
  EXPECT_EQ(RightPart("ABC", 5), "ABC");
  EXPECT_EQ(RightPart("ABC", 0), "");
  EXPECT_EQ(RightPart("ABC", -4), "");
  EXPECT_EQ(MidPart("ABCDE", 2, 3), "BCD");
  EXPECT_EQ(MidPart("ABCDE", 4, 10), "DE");
  EXPECT_EQ(MidPart("ABCDE", 5, 1), "E");
  EXPECT_EQ(MidPart("ABCDE", 6, 1), "");
  EXPECT_EQ(MidPart("ABCDE", 2, 0), "");
  EXPECT_EQ(MidPart("ABCDE", 2, -1), "");
  // The start is raised without shortening the count, hence two characters and not one.
  EXPECT_EQ(MidPart("ABCDE", 0, 2), "AB");  // a start below 1 counts as 1
  EXPECT_EQ(MidPart("ABCDE", 3), "CDE");
  EXPECT_EQ(MidPart("ABCDE", 1), "ABCDE");
  EXPECT_EQ(MidPart("ABCDE", 6), "");
  EXPECT_EQ(MidPart("", 1, 1), "");
}

// The position is counted from the beginning of the text, not from the start argument: searching
// "ABCABC" for "BC" from 3 gives 5. 0 means not found, which no real position can be.
TEST(FindText, GivesTheFirstPositionAtOrAfterStart) {
  struct Case {
    int start;
    const char* s;
    const char* t;
    int position;
  };
  const std::vector<Case> cases = {
      {1, "ABCABC", "BC", 2},  {2, "ABCABC", "BC", 2},
      {3, "ABCABC", "BC", 5},  {6, "ABCABC", "BC", 0},
      {6, "ABCABC", "C", 6},   {7, "ABCABC", "C", 0},
      {1, "ABC", "X", 0},      {1, "AB", "ABC", 0},
      {0, "ABC", "A", 1},                          // a start below 1 counts as 1
      {-5, "ABC", "C", 3},     {1, "ABC", "", 1},  // the empty text is found at the start ...
      {3, "ABC", "", 3},       {4, "ABC", "", 0},  // ... while the start lies within the text
      {1, "", "", 0},          {1, "", "A", 0},
      {1, "4:30 / 5", "/", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindText(c.start, c.s, c.t), c.position)
        << "FindText(" << c.start << ", \"" << c.s << "\", \"" << c.t << "\")";
  }
}

TEST(TextOperations, RepeatBlanksLengthCharCodeUpperCase) {
  EXPECT_EQ(Repeat(3, 45), "---");
  EXPECT_EQ(Repeat(2, 221), "\xDD\xDD");
  // Built with a count because a plain literal would end at the zero character and give an empty
  // text.
  EXPECT_EQ(Repeat(1, 0), std::string(1, '\0'));
  EXPECT_EQ(Repeat(0, 45), "");
  EXPECT_EQ(Repeat(-2, 45), "");
  // The count is lenient, giving an empty text below 1, but a code outside 0 to 255 fails.
  EXPECT_THROW(Repeat(1, 256), RunFailure);
  EXPECT_THROW(Repeat(1, -1), RunFailure);
  EXPECT_EQ(Blanks(3), "   ");
  EXPECT_EQ(Blanks(0), "");
  EXPECT_EQ(Blanks(-1), "");
  EXPECT_EQ(Length(""), 0);
  EXPECT_EQ(Length("AB C"), 4);
  EXPECT_EQ(CharCode("A"), 65);
  // Where char is signed this byte would read as -35, so the code has to pass through an unsigned
  // type.
  EXPECT_EQ(CharCode("\xDD rest"), 221);  // codes above 127 stay positive
  EXPECT_EQ(CharCode(std::string(1, '\0')), 0);
  EXPECT_THROW(CharCode(""), RunFailure);
  EXPECT_EQ(UpperCase("abc Zz1-y{}`@"), "ABC ZZ1-Y{}`@");
  EXPECT_EQ(UpperCase("\x84\x94"), "\x84\x94");  // only a..z change
  EXPECT_EQ(UpperCase(""), "");
}

}  // namespace
}  // namespace tarvex
