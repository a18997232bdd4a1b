// Reading one downloaded price file: its lines, the date style, the price
// column and the dates and prices of its lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/failure.h"
#include "price_files/price_file.h"
#include "screens/notices.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

std::vector<std::string> AllLines(PriceLineReader& r) {
  std::vector<std::string> lines;
  while (!r.AtEnd()) lines.push_back(r.ReadLine());
  return lines;
}

TEST(PriceLineReader, LineEndsAndTheCtrlZThatEndsOldFiles) {
  using V = std::vector<std::string>;
  struct Case {
    std::string bytes;
    V lines;
  };
  const Case cases[] = {
      {"a\r\nb\rc\nd", V{"a", "b", "c", "d"}},
      {"a\r\n\r\nb\r\n", V{"a", "", "b"}},
      {"860620 1 2 3 4\r\n\x1a", V{"860620 1 2 3 4"}},
      {"a\r\n\x1a"
       "b\r\n",
       V{"a"}},  // nothing after the Ctrl-Z is read
      {"a\x1a", V{"a"}},
      {"\x1a", V{}},
      {"", V{}},
      {std::string("a\0b\n", 4), V{std::string("a\0b", 3)}},
      {std::string(300, '7') + "\n", V{std::string(255, '7'), std::string(45, '7')}},
  };
  for (const Case& c : cases) {
    PriceLineReader r = PriceLineReader::FromBytes(c.bytes);
    EXPECT_EQ(AllLines(r), c.lines) << c.bytes;
    EXPECT_THROW(r.ReadLine(), RunFailure);
  }
}

class PriceFileOpen : public ::testing::Test {
 protected:
  Session s;
};

TEST_F(PriceFileOpen, ReadsARegularFileInChunks) {
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += std::to_string(860000 + i) + " 1 2 3 4\r\n";
  s.WriteFile("BIG.DAT", bytes + "\x1a");
  PriceLineReader r = PriceLineReader::Open(s.dir / "BIG.DAT");
  const std::vector<std::string> lines = AllLines(r);
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines[1999], "861999 1 2 3 4");
}

TEST_F(PriceFileOpen, RefusesWhatIsNoRegularFileWithoutWaiting) {
  std::filesystem::create_directory(s.dir / "DIR.DAT");
  ASSERT_EQ(::mkfifo((s.dir / "PIPE.DAT").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", s.dir / "ZERO.DAT");
  std::filesystem::create_symlink(s.dir / "PIPE.DAT", s.dir / "LINK.DAT");
  for (const char* name : {"DIR.DAT", "PIPE.DAT", "ZERO.DAT", "LINK.DAT", "MISSING.DAT"}) {
    EXPECT_THROW(PriceLineReader::Open(s.dir / name), RunFailure) << name;
  }
}

TEST(DetectDateStyle, SlashedWhenAnEarlyCharacterIsNoDigit) {
  struct Case {
    const char* line;
    DateStyle style;
  };
  const Case cases[] = {
      {"860620 12.00 12.50 11.75 12.25", DateStyle::Numeric},
      {"19860620 12.00 12.50 11.75 12.25", DateStyle::Numeric},
      {"6/20/86 12.00 12.50 11.75 12.25", DateStyle::Slashed},
      {"12/5/86 1 2 3 4", DateStyle::Slashed},
      {" 860620 1 2 3 4", DateStyle::Slashed},  // a blank lies below "0"
      {"860.20 1 2 3 4", DateStyle::Slashed},
      {"86A620 1 2 3 4", DateStyle::Slashed},  // above "9" and the line reads 86
      {"9E5A 1 2 3 4", DateStyle::Numeric},    // above "9", but the line reads 900000
      {"1986 PRICES", DateStyle::Numeric},
      {"12AB 1 2 3 4", DateStyle::Slashed},  // above "9" and the line reads 12
      {"8606", DateStyle::Numeric},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectDateStyle(c.line), c.style) << c.line;
  EXPECT_THROW(DetectDateStyle("860"), RunFailure);
}

TEST(FindPriceColumn, TheBlankThatEndsFieldFour) {
  struct Case {
    const char* line;
    int start;
    int column;  // 0: the scan fails
  };
  const Case cases[] = {
      {"860620 12.00 12.50 11.75 12.25", 1, 25},
      {"860620   12.00 12.50  11.75    12.25", 1, 28},  // runs of blanks end one field
      {"6/20/86 1 2 3 4", 1, 14},
      {"6/20/86 1 2 3 ", 1, 14},    // field 5 may be empty
      {"6/20/86 1 2 3", 1, 0},      // only three field ends
      {" 860620 1 2 3 4", 1, 0},    // a blank as the first character
      {" 12/5/86 1 2 3 4", 2, 15},  // later lines search from position 2
      {"860620", 1, 0},
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    if (c.column == 0) {
      EXPECT_THROW(FindPriceColumn(c.line, c.start), RunFailure) << c.line;
    } else {
      EXPECT_EQ(FindPriceColumn(c.line, c.start), c.column) << c.line;
    }
  }
}

TEST(NumericDate, SixDigitsOrEightWithAFourDigitYear) {
  const struct {
    const char* line;
    float date;
  } cases[] = {
      {"860620 12.00", 860620},     {"19860620 12.00", 860620},
      {"880620 1 2 3 4", 880620},   {"19880620 1 2 3 4", 880620},
      {"261218 1 2 3 4", 261218},  // 2026: six digits through the window
      {"20261218 1 2 3 4", 261218}, {"000107 1 2 3 4", 107},
      {"20000107 1 2 3 4", 107},    {"20070105", 70105},
      {"870105", 870105},           {"199912315", 991231},    // eight digits begin the line
      {"20851231 1", 851231},       {"19851231 1 2 3 4", 0},  // outside the window: no date
      {"20860101 1 2 3 4", 0},      {"8606", 8606},  // fewer than eight digits: the first six
      {"2026121 1", 202612},                         // seven digits: the first six
  };
  for (const auto& c : cases) EXPECT_EQ(NumericDate(c.line), c.date) << c.line;
}

// Reads a whole file from the given bytes: the first data line's date and
// price, then every further line's date and price.
struct ReadResult {
  DateStyle style;
  int column;
  std::vector<std::pair<float, float>> lines;  // date, price; the first data line first
};

class PriceFileRead : public ::testing::Test {
 protected:
  ReadResult Read(const std::string& bytes) {
    PriceLineReader r = PriceLineReader::FromBytes(bytes);
    PriceFile file(r, [this](const std::string& t) { return CheckFileDate(*s.rs, t, 1); });
    file.FindFirstDataLine();
    file.AnalyseFormat();
    ReadResult result{file.Style(), file.PriceColumn(), {}};
    result.lines.emplace_back(file.FirstDate(), file.Price());
    while (!file.AtEnd()) {
      const float date = file.NextLine();
      result.lines.emplace_back(date, file.Price());
    }
    return result;
  }
  void SetUp() override { s.rs->list.FillConstantTables(); }
  Session s;
};

using Lines = std::vector<std::pair<float, float>>;

TEST_F(PriceFileRead, NumericDatesWithSixOrEightDigits) {
  ReadResult r = Read(
      "860620 12.00 12.50 11.75 12.25\r\n"
      // The first data line's column serves every line of the file.
      "19860627 12.00 12.50 11.75 13.5\r\n"
      "860703 1 2 3\r\n"                       // shorter: nothing at the price column
      "860711 12.00 12.50 11.75 12.25 34\r\n"  // the price is the fifth field: a volume follows
      "\x1a");
  EXPECT_EQ(r.style, DateStyle::Numeric);
  EXPECT_EQ(r.column, 25);
  EXPECT_EQ(r.lines, (Lines{{860620, 12.25f}, {860627, 75}, {860703, 0}, {860711, 12.25f}}));
}

TEST_F(PriceFileRead, EightDigitDatesInTheFirstLineFixTheColumnThere) {
  ReadResult r = Read("19860620 12.00 12.50 11.75 12.25\n19860627 12.00 12.50 11.75 14.25\n");
  EXPECT_EQ(r.column, 27);
  EXPECT_EQ(r.lines, (Lines{{860620, 12.25f}, {860627, 14.25f}}));
}

TEST_F(PriceFileRead, SlashedDatesWithAPriceColumnForEveryLine) {
  ReadResult r = Read(
      "6/20/86 12.00 12.50 11.75 12.25\r\n"
      "12/5/86 9 9 9 13.75\r\n"
      "1/2/87 100.00 101.00 99.00 100.50\r\n");
  EXPECT_EQ(r.style, DateStyle::Slashed);
  EXPECT_EQ(r.lines, (Lines{{860620, 12.25f}, {861205, 13.75f}, {870102, 100.5f}}));
}

TEST_F(PriceFileRead, TitlesAndHeadingsBeforeTheFirstDataLine) {
  ReadResult r = Read(
      "CHIPSTEC WEEKLY CLOSES\r\n"
      "\r\n"
      "DATE OPEN HIGH LOW CLOSE\r\n"
      "860620 12.00 12.50 11.75 12.25\r\n");
  EXPECT_EQ(r.lines, (Lines{{860620, 12.25f}}));

  // A heading that begins with a digit is taken for the first data line.
  PriceLineReader lines = PriceLineReader::FromBytes("1986 PRICES\r\n860620 1 2 3 4\r\n");
  PriceFile file(lines, nullptr);
  file.FindFirstDataLine();
  EXPECT_EQ(file.Line(), "1986 PRICES");
  EXPECT_THROW(file.AnalyseFormat(), RunFailure);  // only one field end
}

TEST_F(PriceFileRead, FilesWithoutUsableDataFail) {
  const char* broken[] = {
      "TITLE\r\nDATE OPEN HIGH LOW CLOSE\r\n\x1a"
      "860620 1 2 3 4\r\n",  // no data line
      "",
      "860\r\n",                                 // shorter than four characters
      " 860620 1 2 3 4\r\n",                     // begins with a blank
      "860620 1 2 3\r\n",                        // three field ends
      "6/20/86 1 2 3 4\r\n6/27/86 1 2 3\r\n",    // a later slashed line without field 4
      "6/20/86 1 2 3 4\r\n6/31/86 1 2 3 4\r\n",  // a date that does not exist
      "6/20/86 1 2 3 4\r\n6-27-86 1 2 3 4\r\n",  // no slashes
      "13/20/86 1 2 3 4\r\n",
      "860620 1 2 3 4\r\n9E99 1 2 3 4\r\n",  // a number too large
  };
  for (const char* bytes : broken) EXPECT_THROW(Read(bytes), RunFailure) << bytes;
}

}  // namespace
}  // namespace tarvex
