// Keys typed ahead are kept up to fifteen, as the PC's keyboard buffer
// held; more are dropped with a beep, so that a burst of stray keys costs
// at most fifteen answers. The event keys are never dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kQuestion = "LIST 1 HAS UNSAVED CHANGES - SAVE (Y/N)? ";

// A session that stands at the exit's yes/no question (a date corrected,
// not saved, then ESC); `burst` is typed all at once when the question
// shows, then `answer` comes.
int NoticesAfterBurst(Session& s, const std::vector<Key>& burst, const std::string& answer) {
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  s.Keys({"1", "1", "4", ENTER, "01/03/87", ENTER, "01/09/87", ENTER, ESC, answer});
  std::size_t next = 0;
  bool started = false;
  s.backend.typedBetweenSteps = [&]() -> std::optional<Key> {
    if (!started && s.Text(24, 20, static_cast<int>(kQuestion.size())) == kQuestion) started = true;
    if (!started || next >= burst.size()) return std::nullopt;
    return burst[next++];
  };
  const std::size_t pausesBefore = s.backend.pauses.size();
  EXPECT_TRUE(s.Run());
  // The notices: "Y OR N PLEASE" pauses for 1000 counts; the date's result
  // pause came before the question.
  return static_cast<int>(std::count(s.backend.pauses.begin() + static_cast<long>(pausesBefore),
                                     s.backend.pauses.end(), 1000)) - 1;
}

TEST(TypeAhead, AtMostFifteenStrayKeysAreAnswered) {
  for (int typed : {1, 15, 16, 300, 20000}) {
    SCOPED_TRACE(typed);
    Session s;
    const int notices = NoticesAfterBurst(s, std::vector<Key>(static_cast<std::size_t>(typed), "x"), "n");
    EXPECT_EQ(notices, std::min(typed, 15));
    EXPECT_EQ(s.backend.bells, typed > 15 ? 1 : 0);  // one beep for the dropped ones
  }
}

TEST(TypeAhead, KeptKeysComeInOrderAndTheAnswerAmongThemActs) {
  // The sixteenth key would have been the answer: dropped; the answer in
  // the first fifteen ends the question there.
  Session kept;
  std::vector<Key> burst(14, "x");
  burst.push_back("n");
  burst.push_back("y");
  EXPECT_EQ(NoticesAfterBurst(kept, burst, "y"), 14);
  EXPECT_EQ(kept.backend.KeysLeft(), 1u);  // the scripted answer was not needed
}

TEST(TypeAhead, EventKeysInABurstAreNeverDropped) {
  Session s;
  std::vector<Key> burst(40, "x");
  burst.push_back(F1);
  NoticesAfterBurst(s, burst, "n");
  EXPECT_EQ(s.Printer(), "\f\r\n");  // F1's form feed
}

}  // namespace
}  // namespace tarvex
