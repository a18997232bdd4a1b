#include "store/list_file.h"

#include <cstdint>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/text_file.h"

namespace tarvex {

namespace {

constexpr const char* kMarker = "++";
constexpr int kMaxIndicatorCount = 40;
constexpr int kMaxSlotOffset = kSlots - 2 - kMaxStocks;  // list 3 of a side-by-side run
// Bounds no real list reaches (a full list file is about 12 KB): a longer
// item or a larger file is not a list file.
constexpr std::size_t kMaxItemLength = 255;
constexpr std::uintmax_t kMaxListFileBytes = 1 << 20;

// The reader skips empty items: line breaks fall at fixed counts of items
// and a line end right after a comma leaves an empty item behind.
std::string Bounded(std::string item) {
  if (item.size() > kMaxItemLength) throw RunFailure("Line buffer overflow");
  return item;
}

std::string NextText(TextFileReader& in) {
  for (;;) {
    std::string item = Bounded(in.ReadItem());
    if (!item.empty()) return item;
  }
}

std::string NextNumberItem(TextFileReader& in) {
  for (;;) {
    std::string item = Bounded(in.ReadNumberItem());
    if (!item.empty()) return item;
  }
}

float NextNumber(TextFileReader& in) { return TextToNumber(NextNumberItem(in)); }

// Whether an item is a number as a list file holds one: a sign, digits with
// at most one point, an exponent. TextToNumber reads any text (letters give
// 0); the header's counts must be numbers, or the file is no list.
bool IsNumberText(std::string_view item) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') ++i;
    return i - from;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < item.size() && item[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < item.size() && std::string_view("EeDd").find(item[i]) != std::string_view::npos) {
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    digits();
  }
  return i == item.size();
}

float NextCountNumber(TextFileReader& in) {
  const std::string item = NextNumberItem(in);
  if (!IsNumberText(item)) throw RunFailure("not a list file: its counts are not numbers");
  return TextToNumber(item);
}

// A count used as a bound of the tables: made whole, and outside lo..hi it
// cannot be stored.
int NextCount(TextFileReader& in, int lo, int hi) {
  const int n = RoundToWhole(NextNumber(in));
  if (n < lo || n > hi) throw RunFailure("Subscript out of range");
  return n;
}

// A price by "###.##,". One that does not fit the six positions is written
// in full without the percent mark, so that it reads back unchanged.
void PrintPrice(PrintTarget& out, float price) {
  std::string text = FormatPattern("###.##,", price);
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  out.PrintText(text);
}

// A name as it stands, unless the reader would not give it back as one
// item: one that holds a comma or begins with a blank (which only a quoted
// item of a hand-made file can give) is written in quotes. Such a name
// holds no quote of its own: a quoted item ends at the next one.
void PrintName(PrintTarget& out, const std::string& name) {
  const bool needsQuotes = name.find(',') != std::string::npos || (!name.empty() && name[0] == ' ');
  if (needsQuotes && name.find('"') == std::string::npos) {
    out.PrintText("\"" + name + "\"");
  } else {
    out.PrintText(name);
  }
}

}  // namespace

std::string ListFileName(int list) {
  switch (list) {
    case 2: return "DATA2.LIS";
    case 3: return "DATA3.LIS";
    default: return "DATA1.LIS";
  }
}

int WholeSlotOffset(const StockList& sl) {
  const int offset = sl.SlotOffset;
  if (offset < 0 || offset > kMaxSlotOffset) throw RunFailure("Subscript out of range");
  return offset;
}

void ReadListFile(StockList& sl, const std::filesystem::path& path) {
  const int offset = WholeSlotOffset(sl);
  const bool firstList = sl.CurrentList == 1;
  TextFileReader in(path);
  if (in.Size() > kMaxListFileBytes) throw RunFailure("larger than 1 MB");

  // Whatever stands before the marker is ignored.
  while (Bounded(in.ReadItem()) != kMarker) {
  }

  const int stocks = RoundToWhole(NextCountNumber(in));
  if (stocks < 0 || stocks > kMaxStocks) throw RunFailure("Subscript out of range");
  sl.StockCount = static_cast<float>(stocks);
  // The test for no periods comes before the count is made whole (0.6 is
  // none).
  const float periods = NextCountNumber(in);
  if (periods < 1) {
    sl.PeriodCount = 0;
    return;
  }
  const int periodCount = RoundToWhole(periods);
  if (periodCount > kMaxPeriods) throw RunFailure("Subscript out of range");
  sl.PeriodCount = static_cast<float>(periodCount);

  for (int s = 1; s <= kMaxStocks; ++s) sl.StockNames[s + offset] = NextText(in);
  for (int p = 1; p <= periodCount; ++p) sl.PeriodDates[p] = NextNumber(in);
  for (int s = 1; s <= kMaxStocks; ++s) {
    for (int p = 1; p <= periodCount; ++p) sl.PriceTable[s + offset][p] = NextNumber(in);
  }
  for (int s = 1; s <= kMaxStocks; ++s) sl.EpsRank[s + offset] = NextNumber(in);
  for (int s = 1; s <= kMaxStocks; ++s) sl.Timeliness[s + offset] = NextNumber(in);

  // The indicator blocks belong to list 1; the other lists' files carry a
  // copy that is read past.
  if (firstList) {
    for (int k = 1; k <= periodCount; ++k) sl.IndicatorHistory[k] = NextNumber(in);
    for (int i = 0; i < 4; ++i) sl.IndicatorState[i] = NextNumber(in);
    sl.IndicatorState[4] = static_cast<float>(NextCount(in, 0, kMaxIndicatorCount));
  } else {
    // Read as numbers only: list 1's index value may lie beyond the whole
    // numbers, and the copy is ignored anyway.
    for (int k = 1; k <= periodCount; ++k) NextNumberItem(in);
    for (int i = 0; i < 5; ++i) NextNumber(in);
  }
}

void EmptySlotsAbove(StockList& sl) {
  if (sl.StockCount >= kMaxStocks || sl.AllListsMode) return;
  const int periodCount = RoundToWhole(sl.PeriodCount);
  for (int s = RoundToWhole(sl.StockCount) + 1; s <= kMaxStocks; ++s) {
    sl.StockNames[s].clear();
    for (int p = 1; p <= periodCount; ++p) sl.PriceTable[s][p] = 0;
  }
}

void WriteListFile(StockList& sl, int offset, PrintTarget& out) {
  out.PrintText(kMarker);
  out.EndLine();

  // A saved list always has at least one period.
  if (sl.PeriodCount < 1) sl.PeriodCount = 1;
  const int periodCount = RoundToWhole(sl.PeriodCount);
  if (periodCount > kMaxPeriods) throw RunFailure("Subscript out of range");
  out.PrintNumber(sl.StockCount);
  out.PrintNumber(sl.PeriodCount);
  out.EndLine();

  for (int s = 1; s <= kMaxStocks; ++s) {
    const int slot = s + offset;
    if (sl.StockNames[slot].empty()) {
      sl.StockNames[slot] = EmptySlotName;
      sl.EpsRank[slot] = 0;
      sl.Timeliness[slot] = 0;
    }
  }
  int c = 0;
  for (int s = 1; s <= kMaxStocks; ++s) {
    if (++c == 4) {
      out.EndLine();
      c = 0;
    }
    PrintName(out, sl.StockNames[s + offset]);
    out.PrintText(",");
  }
  out.EndLine();

  c = 0;
  for (int p = 1; p <= periodCount; ++p) {
    if (++c == 6) {
      out.EndLine();
      c = 0;
    }
    out.PrintNumber(sl.PeriodDates[p]);
    out.PrintText(",");
  }
  out.EndLine();

  c = 0;
  for (int s = 1; s <= kMaxStocks; ++s) {
    for (int p = 1; p <= periodCount; ++p) {
      if (++c == 10) {
        out.EndLine();
        c = 0;
      }
      PrintPrice(out, sl.PriceTable[s + offset][p]);
    }
  }
  out.EndLine();
  c = 0;

  for (int group = 0; group < 3; ++group) {
    for (int i = 1; i <= 10; ++i) {
      out.PrintNumber(sl.EpsRank[group * 10 + i + offset]);
      out.PrintText(",");
    }
    out.EndLine();
  }
  for (int group = 0; group < 2; ++group) {
    for (int i = 1; i <= 15; ++i) {
      out.PrintNumber(sl.Timeliness[group * 15 + i + offset]);
      out.PrintText(",");
    }
    out.EndLine();
  }

  for (int k = 1; k <= periodCount; ++k) {
    if (++c == 15) {
      out.EndLine();
      c = 0;
    }
    out.PrintNumber(sl.IndicatorHistory[k]);
    out.PrintText(",");
  }
  for (int i = 0; i < 5; ++i) {
    if (i > 0) out.PrintText(",");
    out.PrintNumber(sl.IndicatorState[i]);
  }
  out.EndLine();
}

void ClearListData(StockList& sl) {
  sl.StockCount = 0;
  sl.PeriodCount = 0;
  for (int s = 1; s <= kMaxStocks; ++s) {
    sl.StockNames[s].clear();
    sl.EpsRank[s] = 0;
    sl.Timeliness[s] = 0;
    sl.PriceTable[s].fill(0);
  }
  sl.PeriodDates.fill(0);
  if (sl.CurrentList == 1) {
    sl.IndicatorHistory.fill(0);
    sl.IndicatorState.fill(0);
  }
}

void SetEmptyList(StockList& sl, int offset) {
  sl.StockCount = 0;
  sl.PeriodCount = 1;
  for (int s = offset + 1; s <= offset + kMaxStocks; ++s) {
    sl.StockNames[s] = EmptySlotName;
    sl.EpsRank[s] = 0;
    sl.Timeliness[s] = 0;
    sl.PriceTable[s].fill(0);
  }
  sl.PeriodDates.fill(0);
  if (sl.CurrentList == 1) {
    sl.IndicatorHistory.fill(0);
    sl.IndicatorState.fill(0);
  }
}

std::string ListFileText(StockList sl) {
  StringTarget out;
  WriteListFile(sl, 0, out);
  return out.bytes;
}

}  // namespace tarvex
