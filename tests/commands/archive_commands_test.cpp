// The archive from the command line: tarvex history's bytes in both forms
// and its choices, tarvex archive (what it holds, --rebuild under the
// folder's lock), and the commands that save a list (import, undo) writing
// the archive as the screen program does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/folder_lock.h"
#include "store/list_backups.h"
#include "support/archive_lists.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// Runs one command on the session's folder by putting -C and that folder before the given
// arguments. The arguments are taken by value, so the insertion leaves the caller's vector as it
// was; the loop over the choices still prints its own args[1] and args[2] afterwards.
CommandRunResult Tarvex(const Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string()});
  return RunArgs(args, s.dir);
}

// List 1: CHPS and a stock named with a comma and a CP437 letter over
// weeks 1..3, CHPS's week 2 corrected; list 2: IBM over weeks 2..3, with a
// week 1 that an earlier save archived.
void ArchiveOfTwoLists(const Session& s) {
  // The escape \x82 ends at the comma, which is no hex digit; a letter from a to f in its place
  // would be read as part of the escape. The comma in the name also makes the CSV quote that
  // field.
  const std::vector<std::string> one = {"ChipsTec-CHPS(O)", "Caf\x82, Bar-CAFE(N)"};
  // An ASSERT that fails in this helper leaves only the helper. The test that called it goes on
  // with a partly filled archive, so the first failure reported is the one to read.
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 3, one)), std::nullopt);
  StockList corrected = WeeksList(1, 3, one);
  // The tables count stocks and weeks from 1, so this is CHPS in the week of 1987-01-09. The float
  // nearest to 12.345 lies slightly above it, and history therefore prints 12.35.
  corrected.PriceTable[1][2] = 12.345f;
  PriceChanges changes;
  // The mark names by stock and date the same cell that was changed by index above. The two must
  // agree: history is expected to show the source corrected on that row alone and list on the
  // others.
  changes.Mark(one[0], corrected.PeriodDates[2], PriceSource::kCorrected);
  ASSERT_EQ(SaveForArchive(s.dir, corrected, 1, &changes), std::nullopt);
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 3, {"IBM(N)"}), 2), std::nullopt);
  // The second save no longer has week 1, yet history must still show IBM at 10.25 on 1987-01-02.
  // Weeks before the span of the saved list stay in the archive.
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(2, 3, {"IBM(N)"}), 2), std::nullopt);
}

TEST(HistoryCommand, WritesTheArchivedWeeksAsExportDoes) {
  Session s;
  ArchiveOfTwoLists(s);
  const CommandRunResult all = Tarvex(s, {"history"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // Ordered by the stocks' tickers.
  EXPECT_EQ(all.out,
            "list,name,ticker,date,price,source\r\n"
            "1,\"Café, Bar-CAFE(N)\",CAFE,1987-01-02,20.25,list\r\n"
            "1,\"Café, Bar-CAFE(N)\",CAFE,1987-01-09,20.50,list\r\n"
            "1,\"Café, Bar-CAFE(N)\",CAFE,1987-01-16,20.75,list\r\n"
            "1,ChipsTec-CHPS(O),CHPS,1987-01-02,10.25,list\r\n"
            "1,ChipsTec-CHPS(O),CHPS,1987-01-09,12.35,corrected\r\n"
            "1,ChipsTec-CHPS(O),CHPS,1987-01-16,10.75,list\r\n"
            "2,IBM(N),IBM,1987-01-02,10.25,list\r\n"
            "2,IBM(N),IBM,1987-01-09,10.50,list\r\n"
            "2,IBM(N),IBM,1987-01-16,10.75,list\r\n");

  // The wide form has one row for a stock and one column for a date, and it has no column for the
  // source.
  const CommandRunResult wide = Tarvex(s, {"history", "--list", "2", "--format", "wide"});
  EXPECT_EQ(wide.exitCode, 0) << wide.err;
  EXPECT_EQ(wide.out,
            "list,name,ticker,1987-01-02,1987-01-09,1987-01-16\r\n"
            "2,IBM(N),IBM,10.25,10.50,10.75\r\n");

  // Each choice holds the arguments after history and the whole output expected. The last one asks
  // for dates after IBM's weeks: a stock that the archive holds, but with no week in the span,
  // gives the header alone and status 0.
  struct Choice {
    std::vector<std::string> args;
    std::string out;
  } choices[] = {
      {{"--ticker", "CHPS", "--from", "1987-01-09"},
       "list,name,ticker,date,price,source\r\n"
       "1,ChipsTec-CHPS(O),CHPS,1987-01-09,12.35,corrected\r\n"
       "1,ChipsTec-CHPS(O),CHPS,1987-01-16,10.75,list\r\n"},
      {{"--stock", "ChipsTec-CHPS(O)", "--to", "01/09/1987", "--format", "wide"},
       "list,name,ticker,1987-01-02,1987-01-09\r\n"
       "1,ChipsTec-CHPS(O),CHPS,10.25,12.35\r\n"},
      // A stock by its number in its list, as chart takes it.
      {{"--stock", "1", "--to", "01/09/1987", "--format", "wide"},
       "list,name,ticker,1987-01-02,1987-01-09\r\n"
       "1,ChipsTec-CHPS(O),CHPS,10.25,12.35\r\n"},
      {{"--stock", "1", "--list", "2", "--format", "wide"},
       "list,name,ticker,1987-01-02,1987-01-09,1987-01-16\r\n"
       "2,IBM(N),IBM,10.25,10.50,10.75\r\n"},
      {{"--ticker", "IBM", "--from", "1987-02-01"}, "list,name,ticker,date,price,source\r\n"},
  };
  for (const Choice& c : choices) {
    std::vector<std::string> args = {"history"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRunResult r = Tarvex(s, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << args[1] << " " << args[2];
  }

  // Only the header is compared in the file: the six names with their commas are 34 bytes, and the
  // carriage return and line feed make 36.
  const CommandRunResult toFile =
      Tarvex(s, {"history", "--list", "2", "-o", (s.dir / "ibm.csv").string()});
  EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(s.ReadFile("ibm.csv").substr(0, 36), "list,name,ticker,date,price,source\r\n");
}

TEST(HistoryCommand, RefusesWhatItCannotWrite) {
  // Nothing has been saved in this session, so there is no tarvex.db. Standard output must stay
  // empty, without even a header.
  Session empty;
  const CommandRunResult none = Tarvex(empty, {"history"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(
      none.err.find("tarvex.db: no archive (a list save or tarvex archive --rebuild makes it)"),
      std::string::npos)
      << none.err;

  Session s;
  ArchiveOfTwoLists(s);
  // Both the list and the ticker are in the archive, but CHPS is in list 1 only. This is status 1,
  // unlike the empty span of dates in the test above, which is a success. The wrong arguments
  // below give status 2.
  const CommandRunResult elsewhere = Tarvex(s, {"history", "--list", "2", "--ticker", "CHPS"});
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_NE(elsewhere.err.find("the archive holds no weeks of the ticker CHPS in list 2"),
            std::string::npos)
      << elsewhere.err;
  const CommandRunResult badDate = Tarvex(s, {"history", "--from", "13/45/1987"});
  EXPECT_EQ(badDate.exitCode, 2);
  EXPECT_NE(badDate.err.find("--from: 13/45/1987 is not a date"), std::string::npos) << badDate.err;
  // Without --list a stock number is looked up in list 1, which has two stocks, so 3 is the first
  // number too high.
  const CommandRunResult number = Tarvex(s, {"history", "--stock", "3"});
  EXPECT_EQ(number.exitCode, 2);
  EXPECT_EQ(number.err, "tarvex: --stock: 3 is no stock of list 1; its stocks are 1 and 2\n");
  // Both options would name the same stock here, so the status comes from giving the two together
  // and not from a contradiction between them.
  const CommandRunResult both = Tarvex(s, {"history", "--stock", "IBM(N)", "--ticker", "IBM"});
  EXPECT_EQ(both.exitCode, 2) << both.err;
}

TEST(ArchiveCommand, RebuildsFromTheListsAndBackupsAndTellsWhatItHolds) {
  Session s;
  // The two files overlap: the list covers weeks 3 to 54 and the backup weeks 1 to 52. Together
  // they are 54 different weeks, and with 3 stocks that makes the 162 expected below; the 50 weeks
  // in both files count once.
  StockList l1 = WeeksList(3, 54);
  l1.CurrentList = 1;
  s.WriteFile("DATA1.LIS", ListFileText(l1));
  StockList old = WeeksList(1, 52);
  old.CurrentList = 1;
  MakeBackupFolder(s.dir);
  s.WriteFile("backups/DATA1-2026-12-30.LIS", ListFileText(old));

  // The list files were written straight to the folder and not through a save, so there is no
  // archive until the rebuild makes one.
  const CommandRunResult show = Tarvex(s, {"archive"});
  EXPECT_EQ(show.exitCode, 1);
  EXPECT_NE(show.err.find("tarvex.db: no archive"), std::string::npos) << show.err;

  const CommandRunResult rebuilt = Tarvex(s, {"archive", "--rebuild"});
  EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
  EXPECT_EQ(rebuilt.out,
            (s.dir / "tarvex.db").string() + " rebuilt from 2 list files: 162 weeks archived\n");
  const CommandRunResult held = Tarvex(s, {"archive"});
  EXPECT_EQ(held.exitCode, 0) << held.err;
  EXPECT_EQ(held.out, (s.dir / "tarvex.db").string() +
                          ": 162 weeks of 3 stocks, 1987-01-02 to 1988-01-08; 0 indicator "
                          "readings\n");

  // Under the folder's lock: refused while the screen program holds it.
  const FolderLock lock = FolderLock::Take(s.dir, "the screen program");
  // The lock is still in scope here. It is taken only after the first rebuild, which would have
  // been refused as well.
  const CommandRunResult busy = Tarvex(s, {"archive", "--rebuild"});
  EXPECT_EQ(busy.exitCode, 2);
  EXPECT_NE(busy.err.find("in use by TARVEX process"), std::string::npos) << busy.err;
}

TEST(ArchiveCommand, ANewerArchiveIsLeftAsItIs) {
  Session s;
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 2)), std::nullopt);
  // As a later TARVEX would leave it.
  std::string bytes = s.ReadFile("tarvex.db");
  // SQLite keeps user_version as four big-endian bytes at offset 60 of the file, so these bytes
  // read as 9. The length 4 must be given, since the string would otherwise end at its first zero
  // byte.
  bytes.replace(60, 4, std::string("\0\0\0\x09", 4));  // the header's user_version
  s.WriteFile("tarvex.db", bytes);
  const CommandRunResult r = Tarvex(s, {"archive", "--rebuild"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("made by a newer TARVEX (schema 9); left as it is"), std::string::npos)
      << r.err;
  // Comparing the whole file shows that the refused rebuild changed nothing in it, beyond what the
  // message says.
  EXPECT_EQ(s.ReadFile("tarvex.db"), bytes);
}

TEST(ArchiveCommand, TheImportArchivesItsWeekAsBatchAndUndoPutsTheListsWeeksBack) {
  Session s;
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 3)), std::nullopt);
  fs::create_directories(s.dir / "prices");
  s.WriteFile("prices/CHPS.CSV", "Date,Close\n1987-01-22,55.5\n");
  s.WriteFile("prices/IBM.CSV", "Date,Close\n1987-01-22,66\n");
  s.WriteFile("prices/ACME.CSV", "Date,Close\n1987-01-21,77\n");
  // The three files have closes on two different days, the 21st and the 22nd, of one week. The
  // import adds one week to the list's three, dated 1987-01-22.
  const CommandRunResult import = Tarvex(s, {"import", "--prices", (s.dir / "prices").string()});
  EXPECT_EQ(import.exitCode, 0) << import.err;
  std::vector<ArchivedWeek> chps = WeeksOf(s.dir, "CHPS");
  ASSERT_EQ(chps.size(), 4u);
  EXPECT_EQ(chps[3].price, 55.5f);
  EXPECT_EQ(chps[3].source, PriceSource::kBatch);
  EXPECT_EQ(chps[2].source, PriceSource::kList);

  // A same-week import moves the week's date: the old date goes.
  s.WriteFile("prices/CHPS.CSV", "Date,Close\n1987-01-23,50\n");
  s.WriteFile("prices/IBM.CSV", "Date,Close\n1987-01-23,60\n");
  const CommandRunResult again = Tarvex(s, {"import", "--prices", (s.dir / "prices").string()});
  EXPECT_EQ(again.exitCode, 0) << again.err << again.out;
  chps = WeeksOf(s.dir, "CHPS");
  // Still four weeks and not five: the row of the 22nd has been replaced by the row of the 23rd.
  ASSERT_EQ(chps.size(), 4u);
  EXPECT_EQ(chps[3].day, 19870123);
  EXPECT_EQ(chps[3].price, 50);

  // Undone: the list before it is the truth within its span again; the
  // week after its span stays.
  const CommandRunResult undo = Tarvex(s, {"undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_EQ(undo.err, "");
  chps = WeeksOf(s.dir, "CHPS");
  // The list that undo brings back ends on the 22nd, so that week returns with 55.5. The 23rd lies
  // after its span and is kept, which makes five weeks although the list has four.
  ASSERT_EQ(chps.size(), 5u);
  EXPECT_EQ(chps[3].day, 19870122);
  EXPECT_EQ(chps[3].price, 55.5f);
  EXPECT_EQ(chps[4].day, 19870123);

  // An archive that cannot be written is said on standard error; the undo
  // stands.
  s.WriteFile("tarvex.db", "not a database, not at all, never");
  // Despite the variable's name this runs undo once more. The list counts before the archive: a
  // failed archive update gives a message, but the status stays 0.
  const CommandRunResult redo = Tarvex(s, {"undo"});
  EXPECT_EQ(redo.exitCode, 0);
  EXPECT_EQ(redo.err, "tarvex undo: archive not updated: not an SQLite database\n");
}

}  // namespace
}  // namespace tarvex
