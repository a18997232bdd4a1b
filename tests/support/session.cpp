#include "support/session.h"

#include <fstream>
#include <random>
#include <sstream>

#include "app/program.h"

namespace tarvex::testing {

namespace {
std::filesystem::path MakeTempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("tarvex-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) return p;
  }
}
}  // namespace

Session::Session() : dir(MakeTempDir()), rs(std::make_unique<RunState>(backend, dir)) {}

Session::~Session() {
  rs.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void Session::Keys(std::initializer_list<std::string> parts) {
  Keys(std::vector<std::string>(parts));
}

void Session::Keys(const std::vector<std::string>& parts) {
  for (const std::string& p : parts) {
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

std::string Session::Text(int r, int c, int n) const { return RawRow(r).substr(c - 1, n); }

std::string Session::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + Row(r) + "\n";
  }
  return out;
}

}  // namespace tarvex::testing
