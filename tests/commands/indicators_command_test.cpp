// tarvex indicators: the week's market figures added without a screen,
// against the same figures typed at main-menu choice 0; its refusals; and
// figures taken from files of dated values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "advice/market_reading.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/price_archive.h"
#include "support/command_run.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

const char* const kOptions[] = {"--index",    "--put-call", "--pe",  "--prime",
                                "--discount", "--tbill",    "--muni"};

// A list-1 file of three stocks and twelve periods, the last dated
// 12/18/26, holding `readings` and the carried values.
std::string ListFile(const std::vector<float>& readings, std::array<float, 4> carried) {
  Session s;
  StockList& sl = s.rs->list;
  FillRichList(sl, 3, 12);
  sl.PeriodDates[12] = 261218;
  sl.IndicatorHistory = {};
  for (std::size_t i = 0; i < readings.size(); ++i) sl.IndicatorHistory[i + 1] = readings[i];
  sl.IndicatorState = {carried[0], carried[1], carried[2], carried[3],
                       static_cast<float>(readings.size())};
  sl.CurrentList = 1;
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  return s.ReadFile("DATA1.LIS");
}

std::vector<std::string> Args(const Session& s, const std::vector<std::string>& figures) {
  std::vector<std::string> args = {"-C", s.dir.string(), "indicators"};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    args.push_back(kOptions[i]);
    args.push_back(figures[i]);
  }
  return args;
}

// Main-menu choice 0 with the figures typed, ENTER at the chart (the save).
std::vector<std::string> TypedAtMenuZero(const std::vector<std::string>& figures) {
  std::vector<std::string> keys = {"0"};
  for (const std::string& f : figures) {
    keys.push_back(f);
    keys.push_back(ENTER);
  }
  keys.push_back(ENTER);
  return keys;
}

std::string Backups(const Session& s) {
  std::string listing;
  if (!fs::exists(s.dir / "backups")) return listing;
  for (const auto& entry : fs::directory_iterator(s.dir / "backups")) {
    listing += entry.path().filename().string() + "=" +
               s.ReadFile("backups/" + entry.path().filename().string()) + "\n";
  }
  return listing;
}

// The same figures typed at menu 0 (in a run of their own each week) and
// given to the command give the same list file, the same copies for undo
// and the same readings, week after week.
TEST(IndicatorsCommand, AddsTheReadingMenuZeroAdds) {
  struct Case {
    const char* name;
    std::vector<float> readings;
    std::array<float, 4> carried;
    std::vector<std::vector<std::string>> weeks;
  };
  const Case cases[] = {
      {"a first reading, no index before",
       {},
       {0, 7, 3, 0},
       {{"4800", "1", "18", "8", "5.85", "6", "8"}}},
      {"bullish weeks after a spread of 0.3",
       {1, -2},
       {4800, 7, 3, 0.3f},
       {{"5000", "1.31", "16", "8", "6", "5.5", "7.6"},
        {"4700", ".2", "21", "9.25", "4", "5", "10"},
        {"4711.6", "0.9", "20", "7", "4.5", "4.8", "7.4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = ListFile(c.readings, c.carried);
    Session typed;
    Session given;
    typed.WriteFile("DATA1.LIS", original);
    given.WriteFile("DATA1.LIS", original);
    for (const auto& week : c.weeks) {
      // A run of the screen program per week, as the command is a run.
      Session run;
      fs::copy_file(typed.dir / "DATA1.LIS", run.dir / "DATA1.LIS");
      if (fs::exists(typed.dir / "backups")) fs::copy(typed.dir / "backups", run.dir / "backups");
      run.Keys({"1"});
      run.Keys(TypedAtMenuZero(week));
      EXPECT_FALSE(run.Run());
      fs::remove_all(typed.dir / "backups");
      fs::copy_file(run.dir / "DATA1.LIS", typed.dir / "DATA1.LIS",
                    fs::copy_options::overwrite_existing);
      fs::copy(run.dir / "backups", typed.dir / "backups");

      const auto r = RunArgs(Args(given, week), given.dir);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(given.ReadFile("DATA1.LIS"), typed.ReadFile("DATA1.LIS"));
      EXPECT_EQ(Backups(given), Backups(typed));
    }
    EXPECT_NE(given.ReadFile("DATA1.LIS"), original);
    const auto readings = RunArgs({"-C", given.dir.string(), "export", "--indicators"}, given.dir);
    EXPECT_EQ(readings.out,
              RunArgs({"-C", typed.dir.string(), "export", "--indicators"}, typed.dir).out);
  }
}

// What the command prints: the figures, the scores, the reading with its
// recommendation.
TEST(IndicatorsCommand, PrintsTheReadingAndItsRecommendation) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile({-1}, {4800, 7, 3, 0.3f}));
  const auto r = RunArgs(Args(s, {"5000", "1.31", "16", "8", "6", "5.5", "7.6"}), s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Market reading added to list 1 for the week of 2026-12-18, saved to DATA1.LIS:\n"
            "  the index value (X)                   5000\n"
            "  the put/call price premium (PC)       1.31\n"
            "  the industrials' P/E ratio (PE)       16\n"
            "  the prime rate (PR)                   8\n"
            "  the discount rate (FD)                6\n"
            "  the 3-month T-bill rate (TB)          5.5\n"
            "  the tax-exempt muni bond rate (MB)    7.6\n"
            "Scores: index move 1, P/E 1, put/call 2, discount spread 2, prime spread 2\n"
            "Reading 5 (the scores add up to 8), 2 of 40 readings held\n"
            "INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED\n");
  // The archive keeps the new reading, dated by list 1's last period.
  const std::vector<ArchivedReading> readings = PriceArchiveReader(s.dir).Readings();
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(readings.back().day, 20261218);
  EXPECT_EQ(readings.back().reading, 5);
}

// What a prompt refuses the command refuses: exit status 2, each refused
// figure named with what it may be, nothing saved.
TEST(IndicatorsCommand, RefusesWhatThePromptsRefuse) {
  const std::string index = "the index value (X) is a whole number from " +
                            std::to_string(kLeastIndexValue) + " to " +
                            std::to_string(kMostIndexValue) + " other than 0 (0 adds no reading)";
  struct Case {
    std::vector<std::string> figures;
    std::string err;
  };
  const std::vector<std::string> good = {"4800", "1", "18", "8", "5.85", "6", "8"};
  auto with = [&](std::size_t i, const std::string& value) {
    std::vector<std::string> f = good;
    f[i] = value;
    return f;
  };
  const Case cases[] = {
      {with(0, "0"), "--index 0: " + index},
      {with(0, "10000000"), "--index 10000000: " + index},
      {with(1, "0"), "--put-call 0: the put/call price premium (PC) is a number of at least 0.01"},
      {with(2, ".5"), "--pe .5: the industrials' P/E ratio (PE) is a number of at least 1"},
      {with(3, "-8"), "--prime -8: the prime rate (PR) is a number of at least 1"},
      {with(4, "0.4"), "--discount 0.4: the discount rate (FD) is a number of at least 0.5"},
      {with(5, "1e39"), "--tbill 1e39: the 3-month T-bill rate (TB) is a number of at least 1"},
      {with(6, "0.99"),
       "--muni 0.99: the tax-exempt muni bond rate (MB) is a number of at least 1"},
      {with(2, "abc"),
       "--pe abc: cannot read abc: No such file or directory (the industrials' P/E ratio (PE) is "
       "a number of at least 1, or a CSV file of dated values)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Session s;
    const std::string original = ListFile({1}, {4800, 7, 3, 0});
    s.WriteFile("DATA1.LIS", original);
    const auto r = RunArgs(Args(s, c.figures), s.dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "tarvex indicators: " + c.err + "\ntarvex indicators: nothing saved\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), original);
    EXPECT_FALSE(fs::exists(s.dir / "backups"));
  }
  // Two refused figures: each is named.
  Session s;
  s.WriteFile("DATA1.LIS", ListFile({}, {0, 0, 0, 0}));
  auto r = RunArgs(Args(s, {"0", "1", "0", "8", "5.85", "6", "8"}), s.dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "tarvex indicators: --index 0: " + index +
                       "\ntarvex indicators: --pe 0: the industrials' P/E ratio (PE) is a number "
                       "of at least 1\ntarvex indicators: nothing saved\n");
  // Another list, a figure left out, no list file.
  auto args = Args(s, good);
  args.insert(args.end(), {"--list", "2"});
  r = RunArgs(args, s.dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("they are kept with list 1"), std::string::npos) << r.err;
  r = RunArgs(Args(s, {"4800", "1", "18", "8", "5.85", "6"}), s.dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--muni is required"), std::string::npos) << r.err;
  fs::remove(s.dir / "DATA1.LIS");
  r = RunArgs(Args(s, good), s.dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("tarvex indicators: DATA1.LIS cannot be read: "), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(s.dir / "DATA1.LIS"));
}

// A figure may name a CSV file of dated values: the latest value dated on
// or before the week's date (list 1's last period, 12/18/26) is taken, and
// the output says which. The list file is what the same figures typed give.
TEST(IndicatorsCommand, FiguresFromFilesOfDatedValues) {
  Session s;
  const std::string original = ListFile({1}, {4800, 7, 3, 0.3f});
  s.WriteFile("DATA1.LIS", original);
  // As a central bank's data service writes a series: a header, a day
  // without a value ("."), days after the week.
  s.WriteFile("DTB3.csv",
              "observation_date,DTB3\n2026-12-10,4.1\n2026-12-17,5.5\n2026-12-18,.\n"
              "2026-12-21,4.4\n");
  // Newest first, a date with a comma of its own, quoted.
  s.WriteFile("prime.csv", "\"Date\",\"Value\"\n\"Dec 21, 2026\",\"9\"\n\"Dec 18, 2026\",\"8\"\n");
  // Semicolons and a decimal comma; the same date twice keeps the later.
  s.WriteFile("muni.txt", "Datum;Wert\r\n2026-12-18;7,50\r\n2026-12-18;7,60\r\n");
  const fs::path tb = s.dir / "DTB3.csv";
  const fs::path pr = s.dir / "prime.csv";
  const fs::path mb = s.dir / "muni.txt";
  const auto r =
      RunArgs(Args(s, {"5000", "1.31", "16", pr.string(), "6", tb.string(), mb.string()}), s.dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("  the prime rate (PR)                   8           from " + pr.string() +
                       ": 2026-12-18, 8\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  the 3-month T-bill rate (TB)          5.5         from " + tb.string() +
                       ": 2026-12-17, 5.5\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  the tax-exempt muni bond rate (MB)    7.6         from " + mb.string() +
                       ": 2026-12-18, 7,60\n"),
            std::string::npos)
      << r.out;

  Session typed;
  typed.WriteFile("DATA1.LIS", original);
  ASSERT_EQ(
      RunArgs(Args(typed, {"5000", "1.31", "16", "8", "6", "5.5", "7.6"}), typed.dir).exitCode, 0);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), typed.ReadFile("DATA1.LIS"));

  // A file without a value on or before the week, or with one the prompt
  // refuses, is refused naming the date and the line.
  Session t;
  t.WriteFile("DATA1.LIS", original);
  t.WriteFile("late.csv", "DATE,VALUE\n2026-12-21,4.4\n");
  t.WriteFile("low.csv", "DATE,VALUE\n2026-12-11,0.2\n");
  const auto refused = RunArgs(Args(t, {"5000", "1.31", "16", "8", (t.dir / "late.csv").string(),
                                        (t.dir / "low.csv").string(), "7.6"}),
                               t.dir);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "tarvex indicators: --discount " + (t.dir / "late.csv").string() +
                             ": the file holds no value dated on or before 2026-12-18, the week's "
                             "date\ntarvex indicators: --tbill " +
                             (t.dir / "low.csv").string() +
                             ": its value of 2026-12-11 (line 2) is 0.2, but the 3-month T-bill "
                             "rate (TB) is a number of at least 1\ntarvex indicators: nothing "
                             "saved\n");
  EXPECT_EQ(t.ReadFile("DATA1.LIS"), original);
}

}  // namespace
}  // namespace tarvex
