#include "console/console.h"

#include <algorithm>

#include "console/answer_place.h"

namespace tarvex {

namespace {
constexpr std::size_t kMaxLine = 255;
// How long "?Redo from start" shows (a short notice's pause).
constexpr int kRedoPause = 1000;
}  // namespace

Console::Console(Backend& backend) : backend_(backend) {}

// ---- screen ---------------------------------------------------------------

void Console::ClearScreen() {
  CheckEvents();
  for (auto& row : screen_.cells) {
    for (Cell& c : row)
      c = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  }
  screen_.row = 1;
  screen_.column = 1;
  wrapPending_ = false;
  lastTextOnRow25_ = false;
}

void Console::SetColour(std::optional<int> foreground, std::optional<int> background) {
  if (foreground) fg_ = std::clamp(*foreground, 0, 31);
  if (background) bg_ = std::clamp(*background, 0, 7);
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> column,
                         std::optional<bool> visible) {
  CheckEvents();
  if (row) screen_.row = std::clamp(*row, 1, kRows);
  if (column) screen_.column = std::clamp(*column, 1, kColumns);
  if (row || column) wrapPending_ = false;
  if (visible) screen_.cursorVisible = *visible;
}

void Console::Beep() {
  CheckEvents();
  backend_.Bell();
}

void Console::ScrollUp() {
  ++scrolls_;
  for (int r = 1; r < kScrollRows; ++r) screen_.cells[r - 1] = screen_.cells[r];
  for (Cell& c : screen_.cells[kScrollRows - 1]) {
    c = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  }
}

void Console::NewLine() {
  wrapPending_ = false;
  screen_.column = 1;
  if (screen_.row >= kScrollRows) {
    // Rows 1..24 scroll; a line ended on row 25 scrolls them too and the
    // cursor comes back to row 24. Row 25 keeps its text.
    ScrollUp();
    screen_.row = kScrollRows;
  } else {
    ++screen_.row;
  }
}

void Console::PutChar(unsigned char ch) {
  if (ch == 13) {
    NewLine();
    return;
  }
  if (ch == 0) ch = ' ';
  // The line wraps when a character follows one written in column 80, so a
  // line that fills all 80 columns and then ends moves down one row only.
  if (wrapPending_) NewLine();
  screen_.At(screen_.row, screen_.column) =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  NoteWrittenRow(screen_.row);
  if (screen_.column >= kColumns) {
    wrapPending_ = true;
  } else {
    ++screen_.column;
  }
}

void Console::NoteWrittenRow(int row) {
  lastTextOnRow25_ = row == kRows;
  if (lastTextOnRow25_) ++screen_.row25Writes;
}

void Console::PrintText(std::string_view text) {
  CheckEvents();
  for (char ch : text) PutChar(static_cast<unsigned char>(ch));
}

void Console::EndLine() {
  CheckEvents();
  NewLine();
}

// ---- keyboard -------------------------------------------------------------

bool Console::IsEvent(const Key& key) { return key == kKeyF1 || key == kKeyF2; }

void Console::Absorb(const Key& key) {
  if (key == kKeyF1) {
    ++pendingF1_;
  } else if (key == kKeyF2) {
    pendingF2_ = true;
  } else if (pauseDepth_ == 0 || typeAhead_.size() < kPauseLimit) {
    typeAhead_.push_back(key);
  } else {
    // A pause's keyboard buffer is full: the key is dropped with a beep,
    // one beep for the pause.
    if (!droppedKey_) backend_.Bell();
    droppedKey_ = true;
  }
}

void Console::CheckEvents() {
  // Outside a pause keys are read only while there is room for them; during
  // one every key is read, so that those beyond the bound are dropped as
  // they come and event keys are seen.
  while (pauseDepth_ > 0 || typeAhead_.size() < kHeldLimit) {
    const std::optional<Key> key = backend_.ReadAvailable();
    if (!key) break;
    Absorb(*key);
  }
  RunPendingEvents();
}

void Console::CutTypeAhead() {
  if (typeAhead_.size() > kPauseLimit) {
    typeAhead_.resize(kPauseLimit);
    if (!droppedKey_) backend_.Bell();
    droppedKey_ = true;
  }
  backend_.TakeAllTyped([this](const Key& key) { Absorb(key); });
}

void Console::RunPendingEvents() {
  if (holdDepth_ > 0) return;
  // A handler that acts during a pause does its own work, reads and pauses
  // by the rules of any other work; the pause's bound holds again after it.
  struct OutsidePause {
    int& depth;
    int saved;
    ~OutsidePause() { depth = saved; }
  } outside{pauseDepth_, pauseDepth_};
  pauseDepth_ = 0;
  for (;;) {
    if (pendingF1_ > 0 && f1Enabled_ && !inF1_ && f1Handler_) {
      --pendingF1_;
      struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
      } guard{inF1_};
      inF1_ = true;
      // F1's notice on row 25 is not a text that the next line answers.
      const bool row25 = lastTextOnRow25_;
      f1Handler_();
      lastTextOnRow25_ = row25;
      continue;
    }
    if (pendingF2_ && f2Enabled_ && !inF2_ && f2Handler_) {
      // F2 stays latched until the list selection enables it again.
      pendingF2_ = false;
      f2Enabled_ = false;
      struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
      } guard{inF2_};
      inF2_ = true;
      f2Handler_();
      continue;
    }
    // Event keys that cannot act (disabled or their handler busy) are dropped
    // for F1 while it is disabled; F2 keeps one press remembered.
    if (!f1Enabled_) pendingF1_ = 0;
    return;
  }
}

Key Console::PollKey() {
  CheckEvents();
  if (!typeAhead_.empty()) {
    Key k = typeAhead_.front();
    typeAhead_.pop_front();
    return k;
  }
  while (auto key = backend_.PollKey()) {
    if (IsEvent(*key)) {
      Absorb(*key);
      RunPendingEvents();
      if (!typeAhead_.empty()) break;
      continue;
    }
    return *key;
  }
  if (!typeAhead_.empty()) {
    Key k = typeAhead_.front();
    typeAhead_.pop_front();
    return k;
  }
  return {};
}

Key Console::WaitKey() {
  for (;;) {
    CheckEvents();
    if (!typeAhead_.empty()) {
      Key k = typeAhead_.front();
      typeAhead_.pop_front();
      return k;
    }
    if (beforeWait_) beforeWait_();
    backend_.Present(screen_);
    Key key = backend_.WaitKey();
    if (IsEvent(key)) {
      Absorb(key);
      continue;
    }
    return key;
  }
}

std::string Console::ReadLine(std::string_view prompt) {
  PrintText(prompt);
  // The cursor shows while a line is typed, also where a screen hid it,
  // and is hidden again afterwards if it was hidden before.
  const bool wasVisible = screen_.cursorVisible;
  screen_.cursorVisible = true;
  // A line read right after a text on row 25 answers that text.
  screen_.lineAfterRow25 = lastTextOnRow25_;
  struct Restore {
    ScreenModel& screen;
    bool visible;
    ~Restore() {
      screen.cursorVisible = visible;
      screen.lineAfterRow25 = false;
    }
  } restore{screen_, wasVisible};
  std::string line;
  for (;;) {
    Key key = WaitKey();
    if (key.size() != 1) continue;  // keys without a character do nothing
    const unsigned char ch = static_cast<unsigned char>(key[0]);
    if (ch == 13) break;
    if (ch == 8) {
      if (line.empty()) continue;
      line.pop_back();
      // The character before the cursor: in column 80 itself while the
      // line waits to wrap, else one to the left or at the end of the row
      // above when the line had wrapped.
      if (wrapPending_) {
        wrapPending_ = false;
      } else if (screen_.column > 1) {
        --screen_.column;
      } else if (screen_.row > 1) {
        --screen_.row;
        screen_.column = kColumns;
      }
      screen_.At(screen_.row, screen_.column) =
          Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
      continue;
    }
    if (ch < 32 || ch == 127) continue;  // other control keys are ignored
    if (line.size() >= kMaxLine) {
      backend_.Bell();
      continue;
    }
    line.push_back(static_cast<char>(ch));
    PutChar(ch);
  }
  EndLine();
  return line;
}

namespace {

// One field of a typed line; `more` tells whether another field follows.
std::string TakeField(const std::string& line, bool& more) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  std::string field;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string::npos) {
      field = line.substr(i + 1);
      i = line.size();
    } else {
      field = line.substr(i + 1, close - i - 1);
      i = close + 1;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    more = i < line.size();  // anything after the closing quote
    return field;
  }
  const std::size_t comma = line.find(',', i);
  field = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
  while (!field.empty() && field.back() == ' ') field.pop_back();
  more = comma != std::string::npos;
  return field;
}

}  // namespace

std::string Console::ReadField(std::string_view prompt, bool questionMark) {
  const AnswerPlace place(*this);
  for (;;) {
    PrintText(prompt);
    if (questionMark) PrintText("? ");
    const std::string line = ReadLine("");
    bool more = false;
    std::string field = TakeField(line, more);
    if (!more) return field;
    // The refused line does not stay: the message shows under it for a
    // moment, then both go and the prompt is asked again in its place.
    PrintText("?Redo from start");
    Pause(kRedoPause);
    place.PutBack(*this, true);
  }
}

// ---- pauses and events ----------------------------------------------------

void Console::Pause(int counts) {
  if (pauseDepth_ == 0) droppedKey_ = false;
  ++pauseDepth_;
  struct Depth {
    int& depth;
    ~Depth() { --depth; }
  } depth{pauseDepth_};
  CutTypeAhead();
  RunPendingEvents();
  if (beforeWait_) beforeWait_();
  backend_.Present(screen_);
  int left = counts;
  while (left > 0) {
    left = backend_.Sleep(left);
    CheckEvents();
    if (left > 0) backend_.Present(screen_);
  }
}

void Console::Frame() {
  CheckEvents();
  backend_.Frame(screen_);
}

void Console::Present() { backend_.Present(screen_); }

int Console::WaitOutside(pollfd* fds, std::size_t count,
                         std::chrono::steady_clock::time_point deadline) {
  backend_.Present(screen_);
  return backend_.WaitOutside(fds, count, deadline);
}

void Console::SetEventHandlers(std::function<void()> f1, std::function<void()> f2) {
  f1Handler_ = std::move(f1);
  f2Handler_ = std::move(f2);
}

void Console::EnableF1() {
  f1Enabled_ = true;
  CheckEvents();
}

void Console::EnableF2() {
  f2Enabled_ = true;
  CheckEvents();
}

void Console::ReleaseEvents() {
  if (holdDepth_ > 0) --holdDepth_;
  if (holdDepth_ == 0) CheckEvents();
}

EventHold::~EventHold() {
  if (held_) {
    // Unwinding: drop the hold without acting; the next operation acts.
    con_.DropHold();
  }
}

void EventHold::Release() {
  held_ = false;
  con_.ReleaseEvents();
}

}  // namespace tarvex
