// Reading text files item by item and line by line, and writing them as a
// print target that replaces the old file only when complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "base/failure.h"
#include "devices/text_file.h"
#include "support/session.h"

namespace tarvex {
namespace {

using testing::Session;

// Selects which of the reader's three calls ReadAll repeats. The same bytes split differently for
// each: a blank ends a number but stays inside a text item, and commas and quotes mean nothing to
// a whole-line read.
enum class Read { Item, Number, Line };

// The name is used only in the failure message, to tell which row of the table went wrong.
struct ReadCase {
  const char* name;
  std::string bytes;
  Read how;
  std::vector<std::string> expected;  // everything the file gives until AtEnd
};

// AtEnd is asked before each read because a read past the end throws. Every read must use up some
// input, even when it gives an empty string, or this loop would not finish.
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

// A comma or line end that closes an item is used up with it, and a second one makes an empty
// item. In the row with 880620, the comma after 880627 closes that number, so the CR LF behind it
// gives "" before 0.00 is read.
TEST(TextFileReader, ItemsNumbersAndLines) {
  // 300 characters pass the 255 limit once: the pieces are 255 and 45 long, and the CR LF ends the
  // second piece without adding an empty line.
  const std::string x300(300, 'x');
  const std::vector<ReadCase> cases = {
      {"items end at comma and line end", "ALPHA,BETA\r\nGAMMA", Read::Item, {"ALPHA", "BETA", "GAMMA"}},
      {"leading blanks go, trailing stay", "  lead, trail  ,x", Read::Item, {"lead", "trail  ", "x"}},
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
       " 880620 , 880627 ,\r\n  0.00,\r\n", Read::Number, {"880620", "880627", "", "0.00", ""}},
      {"a blank alone separates numbers", "1 2,3", Read::Number, {"1", "2", "3"}},
      {"signs, percent and exponent stay in the item", "-1.50,%1234.50,1.2E+07 ,",
       Read::Number, {"-1.50", "%1234.50", "1.2E+07"}},
      {"line ends alone are empty numeric items", "\r\n\n5", Read::Number, {"", "", "5"}},
      {"a line keeps commas and quotes", "a,\"b\", c\r\nline2\nline3\rlast", Read::Line,
       {"a,\"b\", c", "line2", "line3", "last"}},
      {"a long line comes in pieces of 255", x300 + "\r\nend", Read::Line,
       {std::string(255, 'x'), std::string(45, 'x'), "end"}},
      {"empty lines", "\r\n\r\n", Read::Line, {"", ""}},
  };
  Session s;
  for (const ReadCase& c : cases) {
    s.WriteFile("IN.TXT", c.bytes);
    // The reader lives for one pass of the loop, so it is gone before the next case rewrites
    // IN.TXT.
    TextFileReader in(s.rs->File("IN.TXT"));
    EXPECT_EQ(ReadAll(in, c.how), c.expected) << c.name;
  }
}

// ReadNumber takes the 7 with its blank and comma, which leaves the CR LF as one last empty item.
// After that all three kinds of read must throw, also when an earlier one has already failed.
TEST(TextFileReader, ReadingPastTheEndFails) {
  Session s;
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

// The open happens in the constructor, so a missing file shows before any read.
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
    // Every seventh item ends with CR LF, the others with a comma, so two-byte separators are
    // spread through some 26,000 bytes. The last item, 2999, ends with a comma (2999 % 7 is 3),
    // and no empty item may follow it.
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
    EXPECT_EQ(out.Column(), 11);
    out.EndLine();
    EXPECT_EQ(out.Column(), 1);
    out.PrintFormatted("###.##,", 1.5);
    out.EndLine();
    out.Commit();
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), "AB 12    X\r\n  1.50,\r\n");
  EXPECT_FALSE(s.FileExists("OUT.TXT.tmp"));
}

TEST(TextFileWriter, OldFileStaysUntilCommit) {
  Session s;
  s.WriteFile("OUT.TXT", "old");
  {
    // The block ends the writer's life before the checks below, since it is the destructor that
    // removes an uncommitted temporary.
    TextFileWriter out(s.rs->File("OUT.TXT"));
    out.PrintText(std::string(10000, 'n'));  // more than one buffer's worth
    EXPECT_EQ(s.ReadFile("OUT.TXT"), "old");
    EXPECT_TRUE(s.FileExists("OUT.TXT.tmp"));
    // Destroyed without Commit: abandoned.
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), "old");
  EXPECT_FALSE(s.FileExists("OUT.TXT.tmp"));

  {
    // An abandoned attempt must not hinder a later writer for the same target.
    TextFileWriter out(s.rs->File("OUT.TXT"));
    out.PrintText("new");
    out.Commit();
  }
  EXPECT_EQ(s.ReadFile("OUT.TXT"), "new");
  EXPECT_FALSE(s.FileExists("OUT.TXT.tmp"));
}

TEST(TextFileWriter, FailuresLeaveNoTemporaryFile) {
  Session s;
  // A directory that does not exist: the open fails.
  EXPECT_THROW(TextFileWriter(s.rs->File("NODIR/OUT.TXT")), RunFailure);

  // The target is a directory holding a file: the rename fails.
  std::filesystem::create_directory(s.dir / "BUSY.TXT");
  // The file inside shows afterwards that the failed Commit did not clear the directory away.
  s.WriteFile("BUSY.TXT/keep", "k");
  TextFileWriter out(s.rs->File("BUSY.TXT"));
  out.PrintText("new");
  EXPECT_THROW(out.Commit(), RunFailure);
  // The writer is still alive here, so the temporary has to be removed by the failing Commit
  // itself and not by the destructor.
  EXPECT_FALSE(s.FileExists("BUSY.TXT.tmp"));
  EXPECT_EQ(s.ReadFile("BUSY.TXT/keep"), "k");
  // A writer that failed takes no more items.
  EXPECT_THROW(out.PrintText("x"), RunFailure);
}

}  // namespace
}  // namespace tarvex
