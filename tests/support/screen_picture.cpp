/*
 * Brings screen cells and a hand-written picture to one form, lines of UTF-8 without trailing
 * blanks, so that rows compare as plain strings. Each cell goes from CP437 through Unicode to
 * UTF-8, while the picture is only split and trimmed. The session overloads hand their console's
 * screen to the ScreenModel ones, which do the work.
 */
#include "support/screen_picture.h"

#include <vector>

#include "terminal/cp437.h"

namespace tarvex::testing {

namespace {

// From U+0800 up a character takes three bytes: U+2554 becomes E2 95 94. There is no four-byte
// form, so ch must stay below U+10000.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> PictureLines(std::string_view picture) {
  // Just one line break goes from each end, so blank rows at the edges still count: "\n\n" leaves
  // an empty text, which the loop turns into one blank line.
  if (!picture.empty() && picture.front() == '\n') picture.remove_prefix(1);
  if (!picture.empty() && picture.back() == '\n') picture.remove_suffix(1);
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t end = picture.find('\n');
    lines.push_back(TrimRight(std::string(picture.substr(0, end))));
    if (end == std::string_view::npos) break;
    picture.remove_prefix(end + 1);
  }
  return lines;
}

std::string Numbered(int row, const std::string& text, bool differs) {
  std::string label = std::to_string(row);
  if (label.size() < 2) label.insert(0, " ");
  return (differs ? "> " : "  ") + label + "|" + text + "\n";
}

}  // namespace

std::string ShownRow(const ScreenModel& screen, int r) {
  std::string row;
  for (int c = 1; c <= kColumns; ++c) AppendUtf8(row, Cp437ToUnicode(screen.At(r, c).ch));
  return TrimRight(row);
}

std::string ShownRow(const Session& s, int r) { return ShownRow(s.rs->con.Screen(), r); }

::testing::AssertionResult ScreenShows(const Session& s, int fromRow, int toRow,
                                       std::string_view picture) {
  return ScreenShows(s.rs->con.Screen(), fromRow, toRow, picture);
}

::testing::AssertionResult ScreenShows(const ScreenModel& screen, int fromRow, int toRow,
                                       std::string_view picture) {
  const std::vector<std::string> want = PictureLines(picture);
  const int rows = toRow - fromRow + 1;
  // The loop below reads want[i] for each row of the range, so a picture of another height must
  // end here.
  if (static_cast<int>(want.size()) != rows) {
    return ::testing::AssertionFailure()
           << "the picture has " << want.size() << " lines for rows " << fromRow << ".." << toRow;
  }
  bool same = true;
  std::string expected;
  std::string shown;
  for (int i = 0; i < rows; ++i) {
    const std::string row = ShownRow(screen, fromRow + i);
    const bool differs = row != want[i];
    same = same && !differs;
    // Matching rows are gathered too, since a later row may differ and the message shows both
    // blocks whole.
    expected += Numbered(fromRow + i, want[i], differs);
    shown += Numbered(fromRow + i, row, differs);
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rows " << fromRow << ".." << toRow << " differ (marked >)\nexpected:\n"
         << expected << "shown:\n"
         << shown;
}

}  // namespace tarvex::testing
