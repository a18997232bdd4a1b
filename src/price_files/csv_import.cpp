#include "price_files/csv_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "price_files/weekly_closes.h"
#include "store/date_window.h"
#include "store/list_counts.h"

namespace tarvex {

namespace {

bool SameTicker(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

[[noreturn]] void FailWith(const char* what, int error) {
  throw RunFailure(std::string(what) + ": " + std::strerror(error));
}

}  // namespace

// A regular file only, opened without waiting, so that a pipe or a device
// in its place cannot hold the open; the check after the open sees what
// was really opened. A file over the limit is refused before it is read.
CsvPrices ReadCsvPriceFile(const std::filesystem::path& file, CloseColumn close) {
  int fd = -1;
  do {
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailWith("File not found", errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    throw RunFailure("Bad file name: not a regular file");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxPriceFileBytes) {
    throw RunFailure("File too large: over 64 MB");
  }
  return ReadCsvPrices(fd, static_cast<std::size_t>(st.st_size), close);
}

const std::vector<DailyClose>* ClosesOf(const CsvPrices& prices, std::string_view ticker,
                                        bool ownFile) {
  if (!prices.hasTickers || (ownFile && prices.closes.size() == 1)) {
    return prices.closes.empty() ? nullptr : &prices.closes.begin()->second;
  }
  for (const auto& [name, closes] : prices.closes) {
    if (SameTicker(name, ticker)) return &closes;
  }
  return nullptr;
}

int StoreCloses(StockList& sl, int slot, const std::vector<DailyClose>& closes) {
  if (!IsRealDate(sl.PeriodDates[WholePeriodCount(sl)])) return FillFreshWeeks(sl, slot, closes);
  return FillDatedPeriods(sl, slot, closes);
}

}  // namespace tarvex
