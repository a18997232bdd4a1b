/*
 * Drives the whole program, or a single screen, against a scripted backend and a temporary
 * directory of its own. Keys and Paste fill the script before Run, which hands control to
 * RunProgram until it returns or a wait finds the script empty. Afterwards a test reads the
 * results from the run state's console, the backend's record of pauses and the files in the
 * directory.
 */
#include "support/session.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "app/program.h"

namespace tarvex::testing {

namespace {
std::filesystem::path MakeTempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // create_directory returns false for a directory already there, so a clash draws new numbers;
    // other failures throw and end the loop.
    auto p = base / ("tarvex-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) return p;
  }
}
}  // namespace

Session::Session(PauseScreens kept)
    : dir(MakeTempDir()), rs(std::make_unique<RunState>(backend, dir)) {
  backend.keepPauseScreens = kept == PauseScreens::kKeep;
  rs->list.FillConstantTables();
}

Session::~Session() {
  // The run state was built on the backend and the directory, so it goes before both. The error
  // code below keeps a failed removal from throwing out of the destructor.
  rs.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void Session::Keys(std::initializer_list<std::string> parts) {
  Keys(std::vector<std::string>(parts));
}

void Session::Keys(const std::vector<std::string>& parts) {
  for (const std::string& p : parts) {
    // A key of two characters starts with NUL, which tells it from typed text: "ab" becomes two
    // keys.
    if (p.size() == 2 && p[0] == '\0') {
      backend.Push(p);
    } else {
      for (char c : p) backend.Push(std::string(1, c));
    }
  }
}

void Session::Paste(const std::string& text) {
  std::vector<Key> keys;
  keys.reserve(text.size());
  for (char c : text) keys.emplace_back(1, c);
  backend.PushBurst(keys);
}

bool Session::Run() {
  try {
    RunProgram(*rs);
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

bool Session::Run(std::initializer_list<std::string> parts) {
  Keys(parts);
  return Run();
}

bool Session::Run(const std::vector<std::string>& parts) {
  Keys(parts);
  return Run();
}

void Session::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Session::ReadFile(const std::string& name) const {
  std::ifstream in(dir / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Session::FileExists(const std::string& name) const {
  return std::filesystem::exists(dir / name);
}

std::vector<std::string> Session::TempFiles(const std::string& folder) const {
  std::vector<std::string> names;
  // With an error code, a folder that is missing gives an empty list instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir / folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp")) names.push_back(name);
  }
  return names;
}

std::string Session::Row(int r) const {
  std::string s = RawRow(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Session::Text(int r, int c, int n) const { return Text(rs->con.Screen(), r, c, n); }

std::string Session::Text(const ScreenModel& screen, int r, int c, int n) {
  // Columns count from 1, so column 25 starts at offset 24.
  return screen.RowText(r).substr(c - 1, n);
}

void Session::Put(int row, int column, const std::string& text) {
  rs->con.MoveCursor(row, column);
  rs->con.PrintText(text);
}

std::string Session::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + Row(r) + "\n";
  }
  return out;
}

const ScreenModel& Session::AtLastPause(int counts) const {
  // The screens kept are those of the last pauses (all of them when the
  // session keeps them from the start).
  const std::size_t skipped = backend.pauses.size() - backend.pauseScreens.size();
  // Searches backwards for the latest match. With 5 pauses and 2 screens, `skipped` is 3, so the
  // pause at index 4 pairs with the screen at index 1.
  for (std::size_t i = backend.pauses.size(); i-- > skipped;) {
    if (backend.pauses[i] == counts) return backend.pauseScreens[i - skipped];
  }
  throw std::runtime_error("no pause of " + std::to_string(counts));
}

std::vector<int> Session::Pauses() const {
  std::vector<int> p = backend.pauses;
  // Only a 3000 in first place is dropped; a later pause of the same length stays in the list.
  if (!p.empty() && p.front() == 3000) p.erase(p.begin());
  return p;
}

bool Session::InMainMenu() const { return Text(24, 25, 33) == "ENTER CHOICE (<ESCAPE> TO EXIT): "; }

}  // namespace tarvex::testing
