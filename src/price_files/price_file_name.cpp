/*
 * Turns a stock's name and a typed path into a file found on disk. LocatePriceFile takes the
 * ticker from the name, has PriceFileName join it to the path for one extension after the other,
 * and hands each result to FindWithoutCase, which walks down the directories part by part with
 * MatchEntry. ImportPlaceOf stands apart and splits a typed answer into a drive and a path of the
 * kind PriceFileName joins to a ticker.
 */
#include "price_files/price_file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "base/failure.h"

namespace tarvex {

namespace {

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// The entry of `dir` that matches `part`, exact or without regard to case.
std::optional<std::string> MatchEntry(const std::filesystem::path& dir, const std::string& part) {
  struct stat st {};
  // An exact name wins without the directory being listed, so it is found even where listing is
  // refused. lstat looks at the entry itself, so a symbolic link counts by its own name.
  if (::lstat((dir / part).c_str(), &st) == 0) return part;
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string entry = e->d_name;
    // readdir gives entries in no fixed order; keeping the smallest makes the choice repeatable.
    // For CHPS.DAT, Chps.dat wins over chps.dat because "C" sorts below "c".
    if (SameWithoutCase(entry, part) && (!best || entry < *best)) best = entry;
  }
  return best;
}

}  // namespace

std::string PriceFileName(std::string_view path, std::string_view ticker,
                          std::string_view extension) {
  std::string name;
  name.append(path);
  name.append(ticker);
  name.append(extension);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

std::optional<std::filesystem::path> FindWithoutCase(const std::filesystem::path& dir,
                                                     std::string_view name) {
  std::filesystem::path current = !name.empty() && name.front() == '/' ? "/" : dir;
  std::size_t start = 0;
  // After the last part, start is one past the size and the loop ends. Doubled or final slashes
  // give empty parts, which are skipped, and an empty name gives `dir` itself.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string part(name.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == "..") {
      current /= part;
      continue;
    }
    const std::optional<std::string> entry = MatchEntry(current, part);
    if (!entry) return std::nullopt;
    current /= *entry;
  }
  return current;
}

std::filesystem::path LocatePriceFile(const std::filesystem::path& dir, std::string_view path,
                                      std::string_view stockName) {
  const std::optional<std::string> ticker = TickerOf(stockName);
  if (!ticker) throw RunFailure("Bad file name");
  // The order decides when both files exist: .CSV is tried only after no .DAT matched in any case.
  for (const char* extension : {".DAT", ".CSV"}) {
    const std::string name = PriceFileName(path, *ticker, extension);
    // A name cut short by a zero byte would find another file.
    if (name.find('\0') != std::string::npos) throw RunFailure("Bad file name");
    if (std::optional<std::filesystem::path> found = FindWithoutCase(dir, name)) return *found;
  }
  throw RunFailure("File not found");
}

bool IsCsvFile(const std::filesystem::path& file) {
  return SameWithoutCase(file.extension().string(), ".csv");
}

ImportPlace ImportPlaceOf(std::string_view answer, std::string_view home) {
  if (answer.empty()) return {"C", ""};
  if (answer.size() == 1) return {std::string(answer), ""};
  // The path stays as typed, with no slash added, because the old form joins it straight to the
  // ticker: "C:PRICES" gives the path "PRICES".
  if (answer[1] == ':') return {std::string(answer.substr(0, 1)), std::string(answer.substr(2))};
  std::string folder;
  // With the home /home/me, "~/prices" becomes "/home/me/prices/". An answer like "~prices" is
  // taken as a plain folder name.
  if (!home.empty() && answer.front() == '~' && (answer.size() == 1 || answer[1] == '/')) {
    folder.append(home);
    folder.append(answer.substr(1));
  } else {
    folder.append(answer);
  }
  if (folder.empty()) folder = ".";
  // A final backslash counts too, as PriceFileName turns it into a slash.
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return {"C", folder};
}

}  // namespace tarvex
