#include "terminal/curses_backend.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

#include "terminal/cp437.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_timing.h"

namespace tarvex {

namespace {

CursesBackend* g_active = nullptr;

// The terminal is read only when no key read before waits in the backend,
// at most this many bytes (so keys) at once: the rest stays in the
// terminal's own input queue until the program catches up.
constexpr std::size_t kReadSize = 256;
// Keys held while the terminal is too small to show the program, or while
// the program waits for a command outside. The terminal is read on
// meanwhile so that Ctrl-C is seen; beyond these keys are dropped.
constexpr std::size_t kTooSmallHold = 4096;
// Descriptors a wait outside may add to the terminal's own.
constexpr std::size_t kMaxOutsideFds = 6;

// PC colour number 0..7 (black, blue, green, cyan, red, magenta, brown,
// white) to the curses colour.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The user's locale if it is UTF-8, else C.UTF-8 for the characters; numbers
// are always formatted the C way. Tells whether UTF-8 output is possible.
bool SetUpLocale() {
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8()) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
  }
  std::setlocale(LC_NUMERIC, "C");
  return LocaleIsUtf8();
}

// A terminfo string without its padding marks ("$<5>").
std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    text.push_back(*p);
  }
  return text;
}

void WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A parametrised terminfo string filled in, without its padding marks.
std::string Filled(const char* name, int a, int b = 0) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  const char* text = tiparm(value, a, b);
  if (text == nullptr) return {};
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

TerminalStrings TerminalStringsFor(bool colours, bool sixteenColours,
                                   const std::array<wchar_t, 256>& glyphs) {
  TerminalStrings t;
  t.moveTo = [](int row, int column) { return Filled("cup", row, column); };
  t.left = Capability("cub1");
  t.clear = Capability("clear");
  if (tigetflag(const_cast<char*>("bce")) > 0) t.clearToEnd = Capability("el");
  t.plain = Capability("sgr0");
  t.bold = Capability("bold");
  t.blink = Capability("blink");
  t.reverse = Capability("rev");
  t.hideCursor = Capability("civis");
  t.showCursor = Capability("cnorm");
  // setaf counts in ANSI order (red 1, blue 4); the older setf in the PC's.
  const bool ansi = !Capability("setaf").empty() && !Capability("setab").empty();
  t.colours = colours && (ansi || (!Capability("setf").empty() && !Capability("setb").empty()));
  t.sixteenColours = sixteenColours;
  for (int pc = 0; pc < 16; ++pc) {
    int colour = ansi ? kCursesColour[pc & 7] : pc & 7;
    if (pc >= 8) colour += 8;
    if (pc < 8 || sixteenColours) t.foreground[pc] = Filled(ansi ? "setaf" : "setf", colour);
    if (pc < 8) t.background[pc] = Filled(ansi ? "setab" : "setb", colour);
  }
  const int autoMargins = tigetflag(const_cast<char*>("am"));
  const int lateWrap = tigetflag(const_cast<char*>("xenl"));
  t.lateWrap = autoMargins <= 0 || lateWrap > 0;
  for (int code = 0; code < 256; ++code) {
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    const std::size_t n = std::wcrtomb(bytes, glyphs[code], &state);
    if (n == static_cast<std::size_t>(-1)) {
      t.glyphs[code] = std::string(1, AsciiFallback(static_cast<std::uint8_t>(code)));
    } else {
      t.glyphs[code] = std::string(bytes, n);
    }
  }
  return t;
}

// Refuses a terminal type the screens cannot be drawn on: unknown to
// terminfo, or without cursor addressing (dumb, a printing terminal).
void CheckTerminalType() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    throw TerminalError("the TERM variable is not set; TARVEX needs a full-screen terminal");
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    throw TerminalError(std::string("the terminal type \"") + term +
                        "\" is unknown (no terminfo entry)");
  }
  const bool addressable = !Capability("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    throw TerminalError(std::string("the terminal type \"") + term +
                        "\" cannot move the cursor; TARVEX needs a full-screen terminal");
  }
}

const std::string kCtrlCEnds = "Ctrl-C ends the program.";

// Text broken into lines of at most `width` characters at its blanks (a
// word longer than that is cut).
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> wrapped;
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start).substr(0, w);
    if (!line.empty() && line.size() + 1 + word.size() > w) {
      wrapped.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    start = end + 1;
  }
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

}  // namespace

TerminalOptions TerminalOptionsFromEnvironment() {
  TerminalOptions options;
  options.monochrome = std::getenv("NO_COLOR") != nullptr;
  return options;
}

CursesBackend::CursesBackend(TerminalOptions options)
    : escapeDelay_(EscapeDelay(std::getenv("ESCDELAY"))), options_(options) {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    throw TerminalError("standard input and output must be a terminal");
  }
  const bool utf8 = SetUpLocale();
  CheckTerminalType();

  termios shellModes{};
  ::tcgetattr(STDIN_FILENO, &shellModes);

  // Our handlers first: curses installs its own only where none is set.
  terminal_signals::Install();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    terminal_signals::Uninstall();
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("cannot use the terminal type \"") + (term ? term : "") + "\"");
  }
  set_term(screen_);
  g_active = this;

  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Typed keys must not cut a screen update short.
  typeahead(-1);

  // Bytes of typed keys come as they are: no CR/LF translation, no eighth
  // bit stripped, no XON/XOFF flow control.
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  def_prog_mode();

  // What a second ending signal restores without curses.
  std::string reset =
      Capability("rmcup") + Capability("sgr0") + Capability("cnorm") + Capability("rmkx");
  terminal_signals::SetEmergencyRestore(shellModes, reset);

  SetUpColours();
  SetUpGlyphs(utf8);
  erase();
  // Curses takes the terminal over at its first update. Until it has once
  // given the terminal back and taken it again it writes out every cursor
  // move by itself, so its own screens (the size notice) would leave in
  // dozens of small writes: suspended and resumed once, it writes each
  // update at its end.
  endwin();
  refresh();
  writer_.emplace(TerminalStringsFor(colours_, sixteenColours_, glyphs_));

  if (LINES < kRows || COLS < kColumns) {
    // Ask the terminal to take the size (xterm window operation); one that
    // cannot gets the size notice until the user resizes it.
    fflush(stdout);
    WriteOut("\x1b[8;25;80t");
  }
}

CursesBackend::~CursesBackend() { Restore(); }

void CursesBackend::Restore() {
  if (screen_ == nullptr) return;
  terminal_signals::ClearEmergencyRestore();
  if (writer_) WriteOut(writer_->Restore());
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  terminal_signals::Uninstall();
  if (g_active == this) g_active = nullptr;
}

void CursesBackend::RestoreActive() {
  if (g_active != nullptr) g_active->Restore();
}

void CursesBackend::SetUpColours() {
  if (options_.monochrome || !has_colors()) return;
  if (start_color() == ERR) return;
  colours_ = true;
  sixteenColours_ = COLORS >= 16;
  // White on black for curses' own screens (the size notice).
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
}

void CursesBackend::SetUpGlyphs(bool utf8) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    wchar_t glyph = static_cast<wchar_t>(AsciiFallback(c));
    if (utf8) {
      const auto unicode = static_cast<wchar_t>(Cp437ToUnicode(c));
      // A glyph the terminal's locale does not know as one column wide
      // would shift the rest of the row.
      if (code >= 32 && code < 127) {
        glyph = unicode;
      } else if (code != 0 && wcwidth(unicode) == 1) {
        glyph = unicode;
      }
    }
    glyphs_[code] = glyph;
  }
}

bool CursesBackend::TooSmall() const { return LINES < kViewRows || COLS < kColumns; }

void CursesBackend::Draw() {
  if (screen_ == nullptr || !haveModel_) return;
  if (TooSmall()) {
    // Too small: the notice until the terminal is resized. The program
    // runs on; keys typed meanwhile wait, and its screen shows once there
    // is room.
    writer_->Forget();  // curses writes the notice
    erase();
    const std::string size = "TARVEX needs a terminal of at least 80x24; this one is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
    int row = 0;
    for (const std::string* text : {&size, &kCtrlCEnds}) {
      for (const std::string& line : WrapWords(*text, COLS)) {
        if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
      }
    }
    curs_set(0);
    showingNotice_ = true;
    shownValid_ = false;
    wnoutrefresh(stdscr);
    doupdate();
    return;
  }
  if (showingNotice_) {
    erase();
    showingNotice_ = false;
    shownValid_ = false;
  }
  const ScreenModel* wanted = &latest_;
  ScreenModel view;
  if (LINES < kRows) {
    view = shortView_.View(latest_, Clock::now());
    wanted = &view;
  }
  // One update, one write.
  WriteOut(writer_->Update(shownValid_ ? &shown_ : nullptr, *wanted, LINES, COLS));
  shown_ = *wanted;
  shownValid_ = true;
}

void CursesBackend::Present(const ScreenModel& screen) {
  latest_ = screen;
  haveModel_ = true;
  shortView_.Take(screen, Clock::now());
  Draw();
}

void CursesBackend::Resize() {
  if (screen_ == nullptr) return;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return;
  }
  resize_term(size.ws_row, size.ws_col);
  clear();  // the next update repaints the whole terminal
  shownValid_ = false;
  Draw();
}

void CursesBackend::Suspend() {
  if (screen_ == nullptr || !terminal_signals::CanStop()) return;
  if (writer_) WriteOut(writer_->Restore());
  curs_set(1);
  endwin();  // the shell's modes, the normal screen
  fflush(stdout);
  terminal_signals::StopHere();
  Resume();
}

void CursesBackend::Resume() {
  if (screen_ == nullptr) return;
  // Curses takes the terminal again (the program's modes, its screen);
  // then everything is written anew, at the size the terminal has now.
  reset_prog_mode();
  refresh();
  writer_->Forget();
  shownValid_ = false;
  Resize();
  Draw();
}

bool CursesBackend::CheckEnd() {
  int signal = terminal_signals::EndSignal();
  if (signal == 0 && interrupted_) signal = SIGINT;
  if (signal == 0 && !closed_) return false;
  // Never throw while the stack is already unwinding (a destructor that
  // draws on the way out): the waits then just return at once.
  if (std::uncaught_exceptions() == 0) {
    if (signal != 0) throw TerminalSignal{signal};
    throw TerminalClosed{};
  }
  return true;
}

std::size_t CursesBackend::ReadInput(std::size_t most, const std::function<void(Key)>& take) {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, std::min(most, sizeof buffer));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  if (n <= 0) {
    // End of file or an error (EIO once the terminal hangs up): no more
    // keys will ever come.
    closed_ = true;
    return 0;
  }
  lastByte_ = Clock::now();
  std::vector<Key> keys;
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), keys);
  for (Key& key : keys) {
    if (key == "\x03") {
      interrupted_ = true;  // Ctrl-C ends the run like SIGINT
      continue;
    }
    if (key == "\x1a") {
      suspendTyped_ = true;  // Ctrl-Z, acted on once this input is read
      continue;
    }
    take(std::move(key));
  }
  return static_cast<std::size_t>(n);
}

void CursesBackend::Queue(Key key) {
  if (queue_.size() < kTooSmallHold) {
    queue_.push_back(std::move(key));
    droppedKey_ = false;
    return;
  }
  if (!droppedKey_) Bell();
  droppedKey_ = true;
}

int CursesBackend::WaitOnce(Clock::time_point deadline, pollfd* extra, std::size_t extraCount) {
  if (screen_ == nullptr) closed_ = true;  // restored: no terminal to wait on
  if (closed_) return 0;
  Clock::time_point until = deadline;
  if (decoder_.Pending()) until = std::min(until, lastByte_ + escapeDelay_);
  if (LINES < kRows) until = std::min(until, shortView_.NextChange());

  std::array<pollfd, 2 + kMaxOutsideFds> fds;
  extraCount = std::min(extraCount, kMaxOutsideFds);
  nfds_t count = 0;
  int inputIndex = -1;
  int wakeIndex = -1;
  // Keys held while the terminal is too small are read on all the same,
  // so that Ctrl-C is seen, and so are those typed during a wait outside.
  if (queue_.empty() || TooSmall() || extraCount > 0) {
    inputIndex = static_cast<int>(count);
    fds[count++] = pollfd{STDIN_FILENO, POLLIN, 0};
  }
  if (terminal_signals::WakeFd() >= 0) {
    wakeIndex = static_cast<int>(count);
    fds[count++] = pollfd{terminal_signals::WakeFd(), POLLIN, 0};
  }
  const nfds_t extraIndex = count;
  for (std::size_t i = 0; i < extraCount; ++i) {
    fds[count++] = pollfd{extra[i].fd, extra[i].events, 0};
  }

  timespec timeout{};
  timespec* timeoutPtr = nullptr;
  if (until != Clock::time_point::max()) {
    const auto left = std::max(Clock::duration::zero(), until - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
    timeout.tv_nsec = static_cast<long>(ns % 1000000000);
    timeoutPtr = &timeout;
  }
  const int ready = ::ppoll(fds.data(), count, timeoutPtr, nullptr);
  lastLook_ = Clock::now();
  if (ready < 0 && errno != EINTR) {
    closed_ = true;
    return 0;
  }
  int extraReady = 0;
  for (std::size_t i = 0; i < extraCount; ++i) {
    extra[i].revents = ready > 0 ? fds[extraIndex + i].revents : 0;
    if (extra[i].revents != 0) ++extraReady;
  }

  if (ready < 0 || (wakeIndex >= 0 && (fds[wakeIndex].revents & POLLIN) != 0)) {
    const terminal_signals::News news = terminal_signals::Take();
    if (news.resized) Resize();
    if (news.continued) Resume();
    if (news.stopAsked) Suspend();
  }
  if (ready > 0 && inputIndex >= 0) {
    const short events = fds[inputIndex].revents;
    if ((events & POLLIN) != 0) {
      ReadInput(kReadSize, [this](Key key) { Queue(std::move(key)); });
    } else if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      closed_ = true;
    }
  }
  if (suspendTyped_) {
    suspendTyped_ = false;
    Suspend();
  }
  if (shortView_.Expire(Clock::now()) && LINES < kRows) Draw();
  if (decoder_.Pending() && Clock::now() >= lastByte_ + escapeDelay_) {
    std::vector<Key> keys;
    decoder_.Flush(keys);
    for (Key& key : keys) Queue(std::move(key));
  }
  return extraReady;
}

std::optional<Key> CursesBackend::TakeKey() {
  if (queue_.empty() || TooSmall()) return std::nullopt;
  Key key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

std::optional<Key> CursesBackend::PollKey() {
  if (CheckEnd()) return std::nullopt;
  if (queue_.empty() || TooSmall()) {
    WaitOnce(Clock::now());
    if (CheckEnd()) return std::nullopt;
  }
  return TakeKey();
}

std::optional<Key> CursesBackend::ReadAvailable() {
  // Asked between any two console steps: keys already read are handed out,
  // the terminal itself is looked at only every few milliseconds.
  if (CheckEnd()) return std::nullopt;
  if (queue_.empty() || TooSmall()) {
    const Clock::time_point now = Clock::now();
    if (now - lastLook_ < kInputLookInterval) return std::nullopt;
    WaitOnce(now);
    if (CheckEnd()) return std::nullopt;
  }
  return TakeKey();
}

void CursesBackend::TakeAllTyped(const std::function<void(const Key&)>& take) {
  // While the terminal is too small its keys wait, never acted on unseen.
  if (CheckEnd() || screen_ == nullptr || TooSmall()) return;
  while (!queue_.empty()) {
    const Key key = std::move(queue_.front());
    queue_.pop_front();
    take(key);
  }
  // What the terminal holds now, read through; what comes after is left.
  int pending = 0;
  if (::ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending > 0) {
    auto left = static_cast<std::size_t>(pending);
    while (left > 0) {
      const std::size_t n = ReadInput(left, [&take](Key key) { take(key); });
      if (n == 0) break;
      left -= std::min(left, n);
    }
  }
  lastLook_ = Clock::now();
  if (suspendTyped_) {
    suspendTyped_ = false;
    Suspend();
  }
}

Key CursesBackend::WaitKey() {
  for (;;) {
    // While unwinding there is no key to wait for; ESC is the harmless answer.
    if (CheckEnd()) return kKeyEscape;
    if (auto key = TakeKey()) return *key;
    WaitOnce(Clock::time_point::max());
  }
}

int CursesBackend::Sleep(int counts) {
  const Clock::time_point deadline = Clock::now() + PauseDuration(counts);
  for (;;) {
    if (CheckEnd()) return 0;
    const Clock::time_point now = Clock::now();
    if (!queue_.empty() && !TooSmall()) {
      return CountsLeft(std::chrono::duration_cast<std::chrono::microseconds>(deadline - now));
    }
    if (now >= deadline) return 0;
    WaitOnce(deadline);
  }
}

int CursesBackend::WaitOutside(pollfd* fds, std::size_t count, Clock::time_point deadline) {
  for (;;) {
    // While the stack unwinds (the run is ending anyway) the terminal is
    // no longer watched: the plain wait, which does not return at once.
    if (CheckEnd()) return Backend::WaitOutside(fds, count, deadline);
    const int ready = WaitOnce(deadline, fds, count);
    // Ctrl-C or an ending signal that came with it acts first.
    if (CheckEnd()) return Backend::WaitOutside(fds, count, deadline);
    if (ready > 0 || Clock::now() >= deadline) return ready;
  }
}

void CursesBackend::Frame(const ScreenModel& screen) {
  Present(screen);
  const Clock::time_point deadline = Clock::now() + kFrameDuration;
  while (Clock::now() < deadline) {
    if (CheckEnd()) return;
    WaitOnce(deadline);
  }
}

void CursesBackend::Bell() {
  if (screen_ != nullptr) beep();
}

}  // namespace tarvex
