#include "price_files/csv_price_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "store/date_window.h"
#include "store/price_rule.h"

namespace tarvex {

namespace {

// The most of a field that is kept: dates, prices, tickers and column
// names are far shorter, and a longer field of an ignored column only
// needs to be known blank or not.
constexpr std::size_t kFieldKeep = 4096;
constexpr std::size_t kChunk = 64 * 1024;

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// The bytes of the text or of an open file, read forward from any offset
// through a buffer of one chunk.
class ByteSource {
 public:
  explicit ByteSource(std::string_view bytes) : window_(bytes), size_(bytes.size()) {}
  ByteSource(int fd, std::size_t size) : fd_(fd), size_(size) {}

  bool AtEnd() { return Peek() < 0; }
  int Peek() {
    // Unsigned: an offset before the window wraps round past its size.
    const std::size_t at = pos_ - windowStart_;
    if (at < window_.size()) return static_cast<unsigned char>(window_[at]);
    return Refill();
  }
  int Get() {
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
  }
  std::size_t Offset() const { return pos_; }
  void Seek(std::size_t offset) { pos_ = offset; }

 private:
  // The chunk from the offset, or -1 at the end.
  int Refill() {
    if (fd_ < 0 || pos_ >= size_) return -1;
    buf_.resize(kChunk);
    std::size_t got = 0;
    while (got < buf_.size()) {
      const ssize_t n =
          ::pread(fd_, buf_.data() + got, buf_.size() - got, static_cast<off_t>(pos_ + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw RunFailure(std::string("Device I/O error: ") + std::strerror(errno));
      if (n == 0) break;  // shorter than it was: what is there
      got += static_cast<std::size_t>(n);
    }
    buf_.resize(std::min(got, size_ - pos_));
    windowStart_ = pos_;
    window_ = buf_;
    if (window_.empty()) {
      size_ = pos_;
      return -1;
    }
    return static_cast<unsigned char>(window_[0]);
  }

  std::string_view window_;  // the bytes from windowStart_ held now
  std::size_t windowStart_ = 0;
  int fd_ = -1;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::string buf_;
};

// One field as the reader sees it: its first kFieldKeep characters (for a
// quoted field, its text with doubled quotes made single, then what follows
// the closing quote), and whether it holds anything but blanks.
struct Field {
  std::string text;
  bool cut = false;
  bool filled = false;
  void Clear() {
    text.clear();
    cut = false;
    filled = false;
  }
  void Add(char c) {
    if (!IsBlankChar(c)) filled = true;
    if (text.size() < kFieldKeep) {
      text.push_back(c);
    } else {
      cut = true;
    }
  }
};

// Splits the bytes into records of fields, RFC 4180 style, a field at a
// time: a field that begins with a quote runs to the quote that is not
// doubled, and may hold separators and line ends. Lines end in LF, CR LF
// or a lone CR. Nothing of a record is kept but the field in hand.
class RecordReader {
 public:
  RecordReader(ByteSource& in, char separator, int line) : in_(in), sep_(separator), line_(line) {}

  bool AtEnd() { return in_.AtEnd(); }
  int Line() const { return line_; }

  // Reads the next record, giving `onField(index, field)` each field in
  // turn; returns the line the record starts on.
  template <typename OnField>
  int Next(OnField&& onField) {
    const int start = line_;
    for (int index = 0;; ++index) {
      field_.Clear();
      if (in_.Peek() == '"') {
        Quoted(start);
      } else {
        ToFieldEnd();
      }
      onField(index, field_);
      if (in_.Peek() == static_cast<unsigned char>(sep_)) {
        in_.Get();
        continue;
      }
      EndLine();
      return start;
    }
  }

 private:
  void Quoted(int recordLine) {
    in_.Get();
    for (;;) {
      const int c = in_.Get();
      if (c < 0) throw CsvError(recordLine, "quote not closed");
      if (c == '"') {
        if (in_.Peek() == '"') {
          in_.Get();
          field_.Add('"');
          continue;
        }
        break;
      }
      if (c == '\n' || (c == '\r' && in_.Peek() != '\n')) ++line_;
      field_.Add(static_cast<char>(c));
    }
    ToFieldEnd();
  }

  void ToFieldEnd() {
    for (;;) {
      const int c = in_.Peek();
      if (c < 0 || c == static_cast<unsigned char>(sep_) || c == '\n' || c == '\r') return;
      field_.Add(static_cast<char>(in_.Get()));
    }
  }

  void EndLine() {
    if (in_.AtEnd()) return;
    if (in_.Peek() == '\r') in_.Get();
    if (in_.Peek() == '\n') in_.Get();
    ++line_;
  }

  ByteSource& in_;
  char sep_;
  int line_;
  Field field_;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A column name without case, blanks and punctuation ("Adj. Close*" is
// "adjclose", "<CLOSE>" is "close"); the slash of "Close/Last" stays.
std::string ColumnKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (IsLetter(c) || IsDigit(c) || c == '/') key += Lower(c);
  }
  return key;
}

// The separator of the header line from where `in` stands: the one of ","
// ";" and tab that occurs most often outside quotes (a comma on a tie).
char FindSeparator(ByteSource& in) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (int c = in.Get(); c >= 0; c = in.Get()) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++commas;
    if (c == ';') ++semicolons;
    if (c == '\t') ++tabs;
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

// The column chosen for one role: the first column with the most preferred
// of `names` seen so far.
struct ColumnChoice {
  std::initializer_list<std::string_view> names;
  int column = -1;
  std::size_t rank = 0;
  void Offer(const std::string& key, int index) {
    std::size_t r = 0;
    for (std::string_view name : names) {
      if (key == name) {
        if (column < 0 || r < rank) {
          column = index;
          rank = r;
        }
        return;
      }
      ++r;
    }
  }
};

// ---- numbers --------------------------------------------------------------

// The price a field holds, or no value when it holds none.
std::optional<double> ParsePrice(std::string_view field, bool decimalComma) {
  std::string_view t = Trim(field);
  if (!t.empty() && t.front() == '$') t = Trim(t.substr(1));
  std::string digits;
  const bool hasComma = t.find(',') != std::string_view::npos;
  for (char c : t) {
    if (c == ' ' || c == '\'') continue;  // blanks and apostrophes group thousands too
    if (decimalComma && hasComma) {
      if (c == '.') continue;
      digits += c == ',' ? '.' : c;
    } else {
      if (c == ',') continue;
      digits += c;
    }
  }
  if (digits.empty()) return std::nullopt;
  // Only digits and one point: no signs, exponents, "inf" or "nan".
  if (std::count(digits.begin(), digits.end(), '.') > 1) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return IsDigit(c) || c == '.'; })) {
    return std::nullopt;
  }
  if (digits == ".") return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (!(value > 0)) return std::nullopt;
  return value;
}

// ---- dates ----------------------------------------------------------------

// A run of digits from `pos`, at most `maxLen` of them; moves `pos` past it.
std::optional<int> Digits(std::string_view s, std::size_t& pos, std::size_t minLen,
                          std::size_t maxLen, std::size_t* length = nullptr) {
  const std::size_t start = pos;
  int value = 0;
  while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxLen) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
  }
  // A longer run of digits than allowed is no match.
  if (pos < s.size() && IsDigit(s[pos])) return std::nullopt;
  if (pos - start < minLen) return std::nullopt;
  if (length) *length = pos - start;
  return value;
}

std::optional<CalendarDay> MakeDay(int year, int month, int day) {
  const std::chrono::year_month_day ymd{std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1 || !ymd.ok()) {
    return std::nullopt;
  }
  return year * 10000 + month * 100 + day;
}

// A year of four digits as it stands, of two within the date window.
std::optional<int> FullYear(int value, std::size_t length) {
  if (length == 4) return value;
  if (length == 2) return WindowYear(value);
  return std::nullopt;
}

// The date part of a field: up to a blank (and for the ISO forms a "T")
// that starts the time of day.
std::string_view DatePart(std::string_view text, bool isoTime) {
  std::size_t end = text.find(' ');
  if (isoTime) end = std::min(end, text.find('T'));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

std::optional<CalendarDay> ParseIso(std::string_view s) {
  s = DatePart(s, true);
  std::size_t pos = 0;
  const auto y = Digits(s, pos, 4, 4);
  if (!y || pos >= s.size() || (s[pos] != '-' && s[pos] != '/')) return std::nullopt;
  const char sep = s[pos++];
  const auto m = Digits(s, pos, 1, 2);
  if (!m || pos >= s.size() || s[pos] != sep) return std::nullopt;
  ++pos;
  const auto d = Digits(s, pos, 1, 2);
  if (!d || pos != s.size()) return std::nullopt;
  return MakeDay(*y, *m, *d);
}

std::optional<CalendarDay> ParseCompact(std::string_view s) {
  s = DatePart(s, true);
  std::size_t pos = 0;
  const auto n = Digits(s, pos, 8, 8);
  if (!n || pos != s.size()) return std::nullopt;
  return MakeDay(*n / 10000, *n / 100 % 100, *n % 100);
}

// Three numbers a, b, year with one separator of `seps` between them.
std::optional<std::array<int, 3>> ThreeNumbers(std::string_view s, std::string_view seps) {
  s = DatePart(s, false);
  std::size_t pos = 0;
  const auto a = Digits(s, pos, 1, 2);
  if (!a || pos >= s.size() || seps.find(s[pos]) == std::string_view::npos) return std::nullopt;
  const char sep = s[pos++];
  const auto b = Digits(s, pos, 1, 2);
  if (!b || pos >= s.size() || s[pos] != sep) return std::nullopt;
  ++pos;
  std::size_t length = 0;
  const auto y = Digits(s, pos, 2, 4, &length);
  if (!y || pos != s.size()) return std::nullopt;
  const auto year = FullYear(*y, length);
  if (!year) return std::nullopt;
  return std::array<int, 3>{*a, *b, *year};
}

// The month of a name: English names and their abbreviations (three
// letters or more, "Sept" too), and the German ones that differ.
std::optional<int> MonthOfName(std::string_view word) {
  static const char* const kMonths[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};
  std::string w;
  for (char c : word) w += Lower(c);
  if (w.size() < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m) {
    const std::string_view name = kMonths[m];
    if (w.size() <= name.size() && name.substr(0, w.size()) == w) return m + 1;
  }
  if (w == "okt") return 10;
  if (w == "dez") return 12;
  if (w == "mai") return 5;
  return std::nullopt;
}

std::optional<CalendarDay> ParseMonthName(std::string_view s) {
  // Words and numbers, split at blanks, commas, dashes and dots.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ' ' || s[i] == ',' || s[i] == '-' || s[i] == '.') {
      if (i > start) parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 3) return std::nullopt;
  // The month is the first or the second part; the day comes before the
  // year.
  const int monthAt = IsLetter(parts[0].front()) ? 0 : 1;
  const auto month = MonthOfName(parts[monthAt]);
  if (!month) return std::nullopt;
  const std::string_view dayText = monthAt == 0 ? parts[1] : parts[0];
  const std::string_view yearText = parts[2];
  std::size_t pos = 0;
  const auto day = Digits(dayText, pos, 1, 2);
  if (!day || pos != dayText.size()) return std::nullopt;
  pos = 0;
  std::size_t length = 0;
  const auto y = Digits(yearText, pos, 2, 4, &length);
  if (!y || pos != yearText.size()) return std::nullopt;
  const auto year = FullYear(*y, length);
  if (!year) return std::nullopt;
  return MakeDay(*year, *month, *day);
}

constexpr DateForm kForms[] = {DateForm::Iso,      DateForm::Compact, DateForm::MonthFirst,
                               DateForm::DayFirst, DateForm::Dotted,  DateForm::MonthName};

// The fields a data row is read for.
struct DataRow {
  int line = 0;
  std::string ticker;
  std::string date;
  std::string price;
};

// Where the first line that is not blank begins, and its number; `in` is
// left there.
std::pair<std::size_t, int> FirstLineNotBlank(ByteSource& in) {
  int line = 1;
  for (;;) {
    const std::size_t start = in.Offset();
    bool blank = true;
    for (int c = in.Peek(); c >= 0 && c != '\n' && c != '\r'; c = in.Peek()) {
      if (!IsBlankChar(static_cast<char>(c))) blank = false;
      in.Get();
    }
    if (!blank || in.AtEnd()) {
      in.Seek(blank ? in.Offset() : start);
      return {in.Offset(), line};
    }
    if (in.Peek() == '\r') in.Get();
    if (in.Peek() == '\n') in.Get();
    ++line;
  }
}

// The columns of the header and how many it has.
struct Columns {
  int date = -1;
  int price = -1;
  int ticker = -1;
  std::size_t count = 0;
};

Columns ReadHeader(RecordReader& records, int headerLine, CloseColumn close) {
  ColumnChoice date{{"date", "datum", "day", "timestamp", "time"}};
  ColumnChoice price{{"close", "close/last", "price", "last", "closingprice", "schluss",
                      "schlusskurs", "zuletzt"}};
  ColumnChoice adjusted{{"adjclose", "adjustedclose"}};
  ColumnChoice ticker{{"ticker", "symbol", "code"}};
  Columns c;
  records.Next([&](int index, const Field& f) {
    c.count = static_cast<std::size_t>(index) + 1;
    if (f.cut) return;  // no column name is that long
    const std::string key = ColumnKey(f.text);
    date.Offer(key, index);
    price.Offer(key, index);
    adjusted.Offer(key, index);
    ticker.Offer(key, index);
  });
  c.date = date.column;
  c.price = price.column >= 0 ? price.column : adjusted.column;
  if (close == CloseColumn::Adjusted && adjusted.column >= 0) c.price = adjusted.column;
  c.ticker = ticker.column;
  if (c.date < 0) throw CsvError(headerLine, "no date column");
  if (c.price < 0) throw CsvError(headerLine, "no price column");
  return c;
}

// The next row that is not blank into `row`; false at the end of the
// file. A row with more fields than the header, too few for its columns
// or without a ticker in a file of many stocks throws CsvError.
bool NextRow(RecordReader& records, const Columns& c, int lineOffset, DataRow& row) {
  const std::size_t needed = static_cast<std::size_t>(std::max({c.date, c.price, c.ticker})) + 1;
  while (!records.AtEnd()) {
    std::size_t count = 0;
    bool filled = false, extra = false;
    row.date.clear();
    row.price.clear();
    row.ticker.clear();
    const int line = records.Next([&](int index, const Field& f) {
      count = static_cast<std::size_t>(index) + 1;
      filled = filled || f.filled;
      // Empty fields after the last column (a separator at the end of the
      // line) do no harm.
      if (count > c.count && f.filled) extra = true;
      const std::string_view text = Trim(f.text);
      if (index == c.date) row.date = f.cut ? "?" : text;
      if (index == c.price) row.price = f.cut ? "?" : text;
      if (index == c.ticker) {
        for (char ch : text) row.ticker += Upper(ch);
      }
    });
    row.line = line + lineOffset;
    if (!filled) continue;
    if (extra) throw CsvError(row.line, "more fields than the header");
    if (count < needed) throw CsvError(row.line, "too few fields");
    if (c.ticker >= 0 && row.ticker.empty()) throw CsvError(row.line, "no ticker");
    if (c.ticker < 0) row.ticker.clear();
    return true;
  }
  return false;
}

// What one date form makes of the rows read so far: whether it reads them
// all (else the first row it fails on) and whether the days of each
// ticker, in file order, may still run one way.
struct FormTrial {
  DateForm form = DateForm::Iso;
  bool fits = true;
  std::size_t failedAt = 0;
  int failedLine = 0;
  struct Order {
    bool up = true;
    bool down = true;
    CalendarDay last = 0;
  };
  std::map<std::string, Order> orders;

  void Take(const DataRow& row, std::size_t index) {
    if (!fits) return;
    const auto day = ParseDay(row.date, form);
    if (!day) {
      fits = false;
      failedAt = index;
      failedLine = row.line;
      return;
    }
    auto [it, fresh] = orders.try_emplace(row.ticker);
    if (!fresh) {
      if (*day < it->second.last) it->second.up = false;
      if (*day > it->second.last) it->second.down = false;
    }
    it->second.last = *day;
  }
  bool InOrder() const {
    return std::all_of(orders.begin(), orders.end(),
                       [](const auto& o) { return o.second.up || o.second.down; });
  }
};

// The one date form of the file: the one that reads every row's date; of
// two (both slashed forms), the one that puts the rows in order, else the
// US form.
DateForm ChooseDateForm(const std::vector<FormTrial>& trials, int firstLine) {
  std::vector<const FormTrial*> fits;
  int bestFailedLine = firstLine;
  std::size_t bestFailedAt = 0;
  for (const FormTrial& t : trials) {
    if (t.fits) {
      fits.push_back(&t);
    } else if (t.failedAt > bestFailedAt) {
      // The form that reads the most rows tells where the file goes wrong.
      bestFailedAt = t.failedAt;
      bestFailedLine = t.failedLine;
    }
  }
  if (fits.empty()) throw CsvError(bestFailedLine, "date not readable");
  if (fits.size() == 1) return fits[0]->form;
  std::vector<const FormTrial*> ordered;
  const FormTrial* us = nullptr;
  for (const FormTrial* t : fits) {
    if (t->form == DateForm::MonthFirst) us = t;
    if (t->InOrder()) ordered.push_back(t);
  }
  const FormTrial* chosen = ordered.size() == 1 ? ordered[0] : (us ? us : fits[0]);
  return chosen->form;
}

// Two passes over the bytes: the first finds the date form, the second
// keeps the closes, so that nothing but the closes is held.
CsvPrices ReadFrom(ByteSource& in, CloseColumn close) {
  if (in.Peek() == 0xEF) {
    in.Get();
    if (in.Get() != 0xBB || in.Get() != 0xBF) in.Seek(0);
  }
  CsvPrices result;

  // The header: the first line that is not blank.
  const auto [headerStart, headerLine] = FirstLineNotBlank(in);
  if (in.AtEnd()) throw CsvError(0, "no header");
  result.separator = FindSeparator(in);
  const bool decimalComma = result.separator == ';';
  in.Seek(headerStart);
  RecordReader header(in, result.separator, 1);
  const Columns columns = ReadHeader(header, headerLine, close);
  result.hasTickers = columns.ticker >= 0;
  const std::size_t dataStart = in.Offset();
  const int dataLine = header.Line();

  std::vector<FormTrial> trials;
  for (DateForm form : kForms) {
    trials.emplace_back();
    trials.back().form = form;
  }
  DataRow row;
  std::size_t rows = 0;
  int firstLine = 0;
  {
    RecordReader records(in, result.separator, dataLine);
    while (NextRow(records, columns, headerLine - 1, row)) {
      if (rows == 0) firstLine = row.line;
      for (FormTrial& t : trials) t.Take(row, rows);
      ++rows;
    }
  }
  if (rows == 0) throw CsvError(0, "no data rows");
  const DateForm form = ChooseDateForm(trials, firstLine);
  result.dateForm = form;
  trials.clear();

  in.Seek(dataStart);
  RecordReader records(in, result.separator, dataLine);
  const std::int32_t today = TodayOrder();
  while (NextRow(records, columns, headerLine - 1, row)) {
    const auto day = ParseDay(row.date, form);
    // Only a file changed between the passes has such a row.
    if (!day) throw CsvError(row.line, "date not readable");
    const std::optional<double> price = ParsePrice(row.price, decimalComma);
    // A price too large to be one, or too small for binary32 (it would
    // read as 0), is skipped as one that is not above 0; so is a day more
    // than a week after today.
    if (!price || !WithinPriceLimit(*price) || DayInFuture(*day, today)) {
      ++result.skippedRows;
      continue;
    }
    const float close = static_cast<float>(*price);
    if (!(close > 0)) {
      ++result.skippedRows;
      continue;
    }
    result.closes[row.ticker].push_back({*day, close});
  }
  for (auto& [ticker, closes] : result.closes) SortByDayKeepingLast(closes);
  return result;
}

}  // namespace

std::optional<CalendarDay> ParseDay(std::string_view text, DateForm form) {
  const std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  switch (form) {
    case DateForm::Iso: return ParseIso(s);
    case DateForm::Compact: return ParseCompact(s);
    case DateForm::MonthFirst: {
      const auto n = ThreeNumbers(s, "/-");
      return n ? MakeDay((*n)[2], (*n)[0], (*n)[1]) : std::nullopt;
    }
    case DateForm::DayFirst: {
      const auto n = ThreeNumbers(s, "/-");
      return n ? MakeDay((*n)[2], (*n)[1], (*n)[0]) : std::nullopt;
    }
    case DateForm::Dotted: {
      const auto n = ThreeNumbers(s, ".");
      return n ? MakeDay((*n)[2], (*n)[1], (*n)[0]) : std::nullopt;
    }
    case DateForm::MonthName: return ParseMonthName(s);
  }
  return std::nullopt;
}

CsvPrices ReadCsvPrices(std::string_view bytes, CloseColumn close) {
  ByteSource in(bytes);
  return ReadFrom(in, close);
}

CsvPrices ReadCsvPrices(int fd, std::size_t size, CloseColumn close) {
  ByteSource in(fd, size);
  return ReadFrom(in, close);
}

void SortByDayKeepingLast(std::vector<DailyClose>& closes) {
  std::stable_sort(closes.begin(), closes.end(),
                   [](const DailyClose& a, const DailyClose& b) { return a.day < b.day; });
  std::vector<DailyClose> kept;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    if (i + 1 < closes.size() && closes[i + 1].day == closes[i].day) continue;
    kept.push_back(closes[i]);
  }
  closes = std::move(kept);
}

}  // namespace tarvex
