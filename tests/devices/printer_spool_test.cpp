// The printer spool gathers its bytes and writes them out at a form feed,
// when it is closed, and before the program waits; a spool that cannot take
// them fails where it is written out.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/failure.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

TEST(PrinterSpool, GatheredBytesArriveAtFormFeedCloseAndEveryWait) {
  struct Case {
    const char* name;
    void (*step)(Session&);
  };
  const Case cases[] = {
      {"form feed", [](Session& s) { s.rs->printer.FormFeed(); }},
      {"close", [](Session& s) { s.rs->printer.Close(); }},
      {"key wait", [](Session& s) { EXPECT_THROW(s.rs->con.WaitKey(), ScriptEnded); }},
      {"line input", [](Session& s) { EXPECT_THROW(s.rs->con.ReadLine("? "), ScriptEnded); }},
      {"pause", [](Session& s) { s.rs->con.Pause(1500); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.rs->printer.PrintText("LINE");
    s.rs->printer.EndLine();
    EXPECT_EQ(s.Printer(), "");  // gathered, not yet written
    c.step(s);
    EXPECT_EQ(s.Printer().substr(0, 6), "LINE\r\n");
  }
}

TEST(PrinterSpool, AFullDeviceFailsAtTheWriteOutAndTheMenuGoesOn) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Session s;
  std::filesystem::create_symlink("/dev/full", s.dir / "LPT1.PRN");
  s.rs->printer.PrintText("GATHERED");
  try {
    s.rs->printer.FormFeed();
    ADD_FAILURE() << "a form feed to a full device did not fail";
  } catch (const RunFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("Device fault"), std::string::npos) << failure.what();
  }
  // The bytes that could not be written are dropped: the next wait does not
  // fail over them again.
  EXPECT_NO_THROW(s.rs->printer.Flush());

  // F1 at the main menu: the form feed fails, no notice shows, and the menu
  // still takes keys (ESC ends the run).
  Session run;
  std::filesystem::create_symlink("/dev/full", run.dir / "LPT1.PRN");
  EXPECT_TRUE(run.Run({"1", F1, ESC})) << run.Dump();
  EXPECT_EQ(run.Row(25).find("FORM FEED SENT"), std::string::npos) << run.Dump();
}

}  // namespace
}  // namespace tarvex
