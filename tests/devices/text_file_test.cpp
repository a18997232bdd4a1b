// Reading text files item by item and line by line, and writing them as a
// print target that replaces the old file only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/failure.h"
#include "devices/text_file.h"
#include "support/session.h"

namespace tarvex {
namespace {

using testing::Session;
namespace fs = std::filesystem;

// Feeds known bytes to the text reader and watches the folder around the text writer. ReadAll
// turns a whole file into a list, so a table of byte strings and expected lists can fix the
// separator rules. The writer tests compare the target's content with the names FilesIn returns,
// since a stray temporary shows only as an extra name. Each test has a Session of its own whose
// folder holds the files, so exact sets of names can be expected.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

enum class Read { Item, Number, Line };

struct ReadCase {
  const char* name;
  std::string bytes;
  Read how;
  std::vector<std::string> expected;  // everything the file gives until AtEnd
};

// Stops on AtEnd and not on a count, so the result also shows when the end is reported: ",,\r\n"
// has three separators and gives three empty items, with no fourth after the last.
std::vector<std::string> ReadAll(TextFileReader& in, Read how) {
  std::vector<std::string> out;
  while (!in.AtEnd()) {
    switch (how) {
      case Read::Item: out.push_back(in.ReadItem()); break;
      case Read::Number: out.push_back(in.ReadNumberItem()); break;
      case Read::Line: out.push_back(in.ReadFileLine()); break;
    }
  }
  return out;
}

// Text and numeric items differ in what ends them. An unquoted text item keeps its trailing blanks
// and runs to the comma or line end; a number ends at a blank, and blanks with one comma or line
// end after it go as one separator. So " 880627 ,\r\n" read as numbers gives "880627" and then an
// empty item: the comma was the number's separator, and the line end stands alone.
TEST(TextFileReader, ItemsNumbersAndLines) {
  // Longer than one piece of 255: 300 gives 255 and then 45, and the line end goes with the second
  // piece, so no empty line follows.
  const std::string x300(300, 'x');
  const std::vector<ReadCase> cases = {
      {"items end at comma and line end",
       "ALPHA,BETA\r\nGAMMA",
       Read::Item,
       {"ALPHA", "BETA", "GAMMA"}},
      {"leading blanks go, trailing stay",
       "  lead, trail  ,x",
       Read::Item,
       {"lead", "trail  ", "x"}},
      {"two separators give empty items", ",,\r\n", Read::Item, {"", "", ""}},
      {"quoted item keeps its comma", "\"A,B\" ,C", Read::Item, {"A,B", "C"}},
      {"text after the closing quote is dropped", "\"Q\"junk,Y", Read::Item, {"Q", "Y"}},
      {"an open quote ends at the line end", "\"open\r\nX", Read::Item, {"open", "X"}},
      {"lone CR and lone LF end lines", "A\rB\nC\r\n\r\nD", Read::Item, {"A", "B", "C", "", "D"}},
      {"LF then CR are two line ends", "X\n\rY", Read::Item, {"X", "", "Y"}},
      {"only blanks give one empty item", "  ", Read::Item, {""}},
      {"empty file gives nothing", "", Read::Item, {}},
      {"numbers end at a blank", " 3  2 \r\n", Read::Number, {"3", "2"}},
      {"blank, comma and line end after a number are one separator",
       " 880620 , 880627 ,\r\n  0.00,\r\n",
       Read::Number,
       {"880620", "880627", "", "0.00", ""}},
      {"a blank alone separates numbers", "1 2,3", Read::Number, {"1", "2", "3"}},
      {"signs, percent and exponent stay in the item",
       "-1.50,%1234.50,1.2E+07 ,",
       Read::Number,
       {"-1.50", "%1234.50", "1.2E+07"}},
      {"line ends alone are empty numeric items", "\r\n\n5", Read::Number, {"", "", "5"}},
      {"a line keeps commas and quotes",
       "a,\"b\", c\r\nline2\nline3\rlast",
       Read::Line,
       {"a,\"b\", c", "line2", "line3", "last"}},
      {"a long line comes in pieces of 255",
       x300 + "\r\nend",
       Read::Line,
       {std::string(255, 'x'), std::string(45, 'x'), "end"}},
      {"empty lines", "\r\n\r\n", Read::Line, {"", ""}},
  };
  Session s;
  for (const ReadCase& c : cases) {
    s.WriteFile("IN.TXT", c.bytes);
    TextFileReader in(s.rs->File("IN.TXT"));
    EXPECT_EQ(ReadAll(in, c.how), c.expected) << c.name;
  }
}

TEST(TextFileReader, ReadingPastTheEndFails) {
  Session s;
  // The number takes 7 with its blank and comma; the line end left over is one more empty item,
  // and only then is the file at its end.
  s.WriteFile("IN.TXT", " 7 ,\r\n");
  TextFileReader in(s.rs->File("IN.TXT"));
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.ReadNumber(), 7.0f);
  EXPECT_EQ(in.ReadItem(), "");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_THROW(in.ReadItem(), RunFailure);
  EXPECT_THROW(in.ReadNumberItem(), RunFailure);
  EXPECT_THROW(in.ReadFileLine(), RunFailure);
}

TEST(TextFileReader, MissingFileFails) {
  Session s;
  EXPECT_THROW(TextFileReader(s.rs->File("NONE.TXT")), RunFailure);
}

TEST(TextFileReader, ReadsAcrossItsBufferBoundary) {
  // Items that straddle the read buffer come back whole.
  Session s;
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    expected.push_back("ITEM" + std::to_string(i));
    // Items of 5 to 8 characters with separators of one or two bytes come to some 26,000 bytes, so
    // the offsets at which items and CR LF pairs begin keep shifting.
    bytes += expected.back() + (i % 7 == 6 ? "\r\n" : ",");
  }
  s.WriteFile("IN.TXT", bytes);
  TextFileReader in(s.rs->File("IN.TXT"));
  EXPECT_EQ(ReadAll(in, Read::Item), expected);
}

TEST(TextFileWriter, WritesPrintItemsWithCrLf) {
  Session s;
  {
    TextFileWriter out(s.rs->File("OUT.TXT"));
    out.PrintText("AB");
    out.PrintNumber(12);
    out.TabTo(10);
    out.PrintText("X");
    // Columns count from 1: "AB 12" fills 1 to 5, blanks reach 9 and X stands in 10, so the next
    // one is 11.
    EXPECT_EQ(out.Column(), 11);
    out.EndLine();
    EXPECT_EQ(out.Column(), 1);
    out.PrintFormatted("###.##,", 1.5);
    out.EndLine();
    out.Commit();
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), "AB 12    X\r\n  1.50,\r\n");
  EXPECT_EQ(FilesIn(s.dir), std::set<std::string>{"OUT.TXT"});
}

TEST(TextFileWriter, OldFileStaysUntilCommit) {
  Session s;
  s.WriteFile("OUT.TXT", "old");
  {
    TextFileWriter out(s.rs->File("OUT.TXT"));
    out.PrintText(std::string(10000, 'n'));  // more than one buffer's worth
    // Part of the new text must have left the buffer by now, so this shows that it goes somewhere
    // other than the target.
    EXPECT_EQ(s.ReadFile("OUT.TXT"), "old");
    EXPECT_EQ(FilesIn(s.dir).size(), 2u);  // the file and its temporary
    // Destroyed without Commit: abandoned.
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), "old");
  EXPECT_EQ(FilesIn(s.dir), std::set<std::string>{"OUT.TXT"});

  {
    TextFileWriter out(s.rs->File("OUT.TXT"));
    out.PrintText("new");
    out.Commit();
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), "new");
  EXPECT_EQ(FilesIn(s.dir), std::set<std::string>{"OUT.TXT"});
}

TEST(TextFileWriter, FailuresLeaveNoTemporaryFile) {
  Session s;
  // A directory that does not exist: the open fails.
  EXPECT_THROW(TextFileWriter(s.rs->File("NODIR/OUT.TXT")), RunFailure);

  // The target is a directory holding a file: the rename fails.
  std::filesystem::create_directory(s.dir / "BUSY.TXT");
  s.WriteFile("BUSY.TXT/keep", "k");
  // Opening works, because the temporary is made beside the target; the directory is in the way
  // only when Commit renames over it.
  TextFileWriter out(s.rs->File("BUSY.TXT"));
  out.PrintText("new");
  EXPECT_THROW(out.Commit(), RunFailure);
  // `out` still exists here, so it was the failed Commit that removed the temporary, not the
  // destructor.
  EXPECT_EQ(FilesIn(s.dir), std::set<std::string>{"BUSY.TXT"});
  EXPECT_EQ(s.ReadFile("BUSY.TXT/keep"), "k");
  // A writer that failed takes no more items.
  EXPECT_THROW(out.PrintText("x"), RunFailure);
}

TEST(TextFileWriter, TwoWritersOfOneFileAtOnceEachWriteTheirOwnTemporary) {
  // Two saves of the same file at the same time: whichever renames last
  // wins, but the file is always one of the two whole contents, and both
  // saves succeed.
  Session s;
  // Letter, length and ending all differ (20005 and 30005 bytes), so a mixed or cut-off file
  // equals neither.
  const std::string texts[2] = {std::string(20000, 'a') + "end a",
                                std::string(30000, 'b') + "end b"};
  for (int round = 0; round < 100; ++round) {
    int failures = 0;
    auto save = [&](int which) {
      // Caught inside the thread: an exception leaving a thread's function would end the whole
      // test program.
      try {
        TextFileWriter out(s.rs->File("OUT.TXT"));
        for (std::size_t at = 0; at < texts[which].size(); at += 1000) {
          out.PrintText(std::string_view(texts[which]).substr(at, 1000));
        }
        out.Commit();
      } catch (const RunFailure&) {
        ++failures;
      }
    };
    std::thread first(save, 0);
    std::thread second(save, 1);
    // Both saves must be done before the folder is looked at, or a temporary still in use would
    // count as left over.
    first.join();
    second.join();
    const std::string got = s.ReadFile("OUT.TXT");
    ASSERT_TRUE(got == texts[0] || got == texts[1])
        << "round " << round << ": " << got.size() << " bytes";
    ASSERT_EQ(failures, 0) << "round " << round;
    ASSERT_EQ(FilesIn(s.dir), std::set<std::string>{"OUT.TXT"}) << "round " << round;
  }
}

TEST(TextFileWriter, APlantedTemporaryNameIsNeverWrittenThrough) {
  // A link or a file under the names a temporary could have had is left
  // as it is; the save goes to a new file of its own.
  Session s;
  s.WriteFile("victim", "the victim");
  s.WriteFile("OUT.TXT", "old");
  fs::create_symlink(s.dir / "victim", s.dir / "OUT.TXT.tmp");
  s.WriteFile("OUT.TXT.tmp.tmp", "planted");
  {
    TextFileWriter out(s.rs->File("OUT.TXT"));
    out.PrintText(std::string(10000, 'n'));
    // Beside the target, a name of its own.
    std::set<std::string> names = FilesIn(s.dir);
    // The four files made above and the writer's own; with the four erased, the one name left is
    // the temporary's.
    ASSERT_EQ(names.size(), 5u);
    for (const char* name : {"victim", "OUT.TXT", "OUT.TXT.tmp", "OUT.TXT.tmp.tmp"})
      names.erase(name);
    EXPECT_TRUE(names.begin()->starts_with("OUT.TXT.")) << *names.begin();
    out.PrintText("new");
    out.Commit();
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), std::string(10000, 'n') + "new");
  // Commit renames over the target, so a save through the planted link would have left OUT.TXT as
  // a link to the victim.
  EXPECT_FALSE(fs::is_symlink(s.dir / "OUT.TXT"));
  EXPECT_EQ(s.ReadFile("victim"), "the victim");
  EXPECT_TRUE(fs::is_symlink(s.dir / "OUT.TXT.tmp"));
  EXPECT_EQ(s.ReadFile("OUT.TXT.tmp.tmp"), "planted");
}

}  // namespace
}  // namespace tarvex
