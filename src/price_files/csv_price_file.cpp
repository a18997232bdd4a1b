#include "price_files/csv_price_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "price_files/web_page.h"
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

// A price field without its blanks around and a leading "$".
std::string_view BarePrice(std::string_view field) {
  std::string_view t = Trim(field);
  if (!t.empty() && t.front() == '$') t = Trim(t.substr(1));
  return t;
}

// The price a field holds, or no value when it holds none.
std::optional<double> ParsePrice(std::string_view field, bool decimalComma) {
  const std::string_view t = BarePrice(field);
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

// Whether a price field's comma can only be a decimal mark: a field of
// digits with commas and no point, whose commas do not group thousands
// (one to three digits, then groups of three): "9,50" and "1,5", not
// "1,234" or "12,345,678".
bool CommaIsDecimal(std::string_view field) {
  const std::string_view t = BarePrice(field);
  if (t.find(',') == std::string_view::npos || t.find('.') != std::string_view::npos) return false;
  std::size_t groupStart = 0;
  bool first = true;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && t[i] != ',') {
      if (!IsDigit(t[i])) return false;
      continue;
    }
    const std::size_t digits = i - groupStart;
    if (first ? (digits < 1 || digits > 3) : digits != 3) return true;
    first = false;
    groupStart = i + 1;
  }
  return false;
}

// ---- layouts ---------------------------------------------------------------

// How a file's rows give closes.
enum class LayoutKind {
  Rows,           // a row per day (and ticker): date, price, maybe ticker
  TickerColumns,  // a row per day: a date, then a column per ticker
  DateColumns,    // a row per stock: a ticker, then a column per date
};

struct Layout {
  LayoutKind kind = LayoutKind::Rows;
  bool headerless = false;  // the first line is a row of date and close
  int date = -1;            // the date column (Rows, TickerColumns)
  int ticker = -1;          // the ticker column (Rows of many stocks, DateColumns)
  // The columns that hold prices, ascending: the price column (Rows), one
  // per ticker (TickerColumns) or one per date (DateColumns).
  std::vector<int> prices;
  // TickerColumns: each price column's ticker; DateColumns: its heading.
  std::vector<std::string> names;
  std::size_t count = 0;  // fields of the header
  int dataLine = 2;       // the line the rows start on, counted from the header's
};

// Column names of one stock's day bars: two of them without a price
// column say that the price column is missing, not that the file has a
// column per ticker (one may be a ticker: LOW, OPEN).
bool IsBarColumn(const std::string& key) {
  static const char* const kBars[] = {
      "open",          "high",     "low",  "volume", "vol",     "openinterest", "change",
      "changepercent", "erffnung", "hoch", "tief",   "volumen", "adjclose",     "adjustedclose"};
  return std::any_of(std::begin(kBars), std::end(kBars),
                     [&key](const char* bar) { return key == bar; });
}

// A quote-history row that tells an event instead of a price: "0.22
// Dividend", "2:1 Stock Split".
bool IsEventText(std::string_view text) {
  if (text.empty() || !IsDigit(text.front()) || text.find(' ') == std::string_view::npos) {
    return false;
  }
  std::string lower;
  for (char c : text) lower += Lower(c);
  const auto endsWith = [&lower](std::string_view word) {
    return lower.size() >= word.size() &&
           lower.compare(lower.size() - word.size(), word.size(), word) == 0;
  };
  return endsWith("dividend") || endsWith("split");
}

// Whether the record from `start` is a first row of date and close with
// the separator `sep`: a date in some form, then one more field (empty
// fields after it do no harm).
bool IsDateAndClose(ByteSource& in, std::size_t start, char sep) {
  in.Seek(start);
  RecordReader record(in, sep, 1);
  bool date = false;
  bool more = false;
  std::size_t count = 0;
  record.Next([&](int index, const Field& f) {
    count = static_cast<std::size_t>(index) + 1;
    if (index == 0) date = !f.cut && DayInSomeForm(Trim(f.text)).has_value();
    if (index >= 2 && f.filled) more = true;
  });
  return date && !more && count >= 2;
}

// The file's layout from its header, read from `headerStart` (left after
// the header; for a file without one, at its first row). `separator` may
// change for a file without a header: of ",", ";" and tab, the first with
// which its first line is a date and a close.
Layout ReadLayout(ByteSource& in, std::size_t headerStart, int headerLine, char& separator,
                  CloseColumn close) {
  ColumnChoice date{{"date", "datum", "day", "timestamp", "time"}};
  ColumnChoice price{{"close", "close/last", "price", "last", "closingprice", "schluss",
                      "schlusskurs", "zuletzt"}};
  ColumnChoice adjusted{{"adjclose", "adjustedclose"}};
  ColumnChoice ticker{{"ticker", "symbol", "code"}};
  Layout l;
  int bars = 0;
  bool firstIsDate = false;
  in.Seek(headerStart);
  {
    RecordReader header(in, separator, 1);
    header.Next([&](int index, const Field& f) {
      l.count = static_cast<std::size_t>(index) + 1;
      if (f.cut) return;  // no column name is that long
      if (index == 0) firstIsDate = DayInSomeForm(Trim(f.text)).has_value();
      const std::string key = ColumnKey(f.text);
      date.Offer(key, index);
      price.Offer(key, index);
      adjusted.Offer(key, index);
      ticker.Offer(key, index);
      if (IsBarColumn(key)) ++bars;
    });
    l.dataLine = header.Line();
  }
  const std::size_t afterHeader = in.Offset();
  l.date = date.column;
  l.ticker = ticker.column;
  int priceColumn = price.column >= 0 ? price.column : adjusted.column;
  if (close == CloseColumn::Adjusted && adjusted.column >= 0) priceColumn = adjusted.column;

  if (l.date < 0 && priceColumn < 0 && l.ticker < 0) {
    // No header: the first line is already a row of date and close.
    for (char sep : {separator, '\t', ',', ';'}) {
      if (IsDateAndClose(in, headerStart, sep)) {
        separator = sep;
        in.Seek(headerStart);
        l.headerless = true;
        l.date = 0;
        l.prices = {1};
        l.count = 2;
        l.dataLine = 1;
        return l;
      }
    }
    if (firstIsDate) throw CsvError(headerLine, "no header row");
    throw CsvError(headerLine, "no date column");
  }
  if (priceColumn >= 0) {
    if (l.date < 0) throw CsvError(headerLine, "no date column");
    l.prices = {priceColumn};
    in.Seek(afterHeader);
    return l;
  }
  if (l.date >= 0 && (l.ticker >= 0 || bars >= 2)) throw CsvError(headerLine, "no price column");

  // A wide layout: the header is read again for the names of its price
  // columns, every named column but the date's (a column per ticker) or
  // every column headed by a date (a column per date).
  l.kind = l.date >= 0 ? LayoutKind::TickerColumns : LayoutKind::DateColumns;
  in.Seek(headerStart);
  {
    RecordReader header(in, separator, 1);
    header.Next([&](int index, const Field& f) {
      if (f.cut || index == l.date || index == l.ticker) return;
      const std::string_view text = Trim(f.text);
      if (l.kind == LayoutKind::TickerColumns) {
        std::string name;
        for (char c : text) name += Upper(c);
        if (name.empty()) return;
        l.prices.push_back(index);
        l.names.push_back(std::move(name));
      } else if (DayInSomeForm(text)) {
        l.prices.push_back(index);
        l.names.emplace_back(text);
      }
    });
  }
  if (l.prices.empty()) {
    throw CsvError(headerLine,
                   l.kind == LayoutKind::TickerColumns ? "no price column" : "no date column");
  }
  return l;
}

// ---- rows ------------------------------------------------------------------

// The fields a data row is read for.
struct DataRow {
  int line = 0;
  std::string ticker;
  std::string date;
  std::vector<std::string> prices;  // one per price column of the layout
  bool event = false;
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

// The next row that is not blank into `row`; false at the end of the
// file. A row with more fields than the header, too few for its columns
// or without a ticker in a file of many stocks throws CsvError; an event
// row comes back as it is, marked.
bool NextRow(RecordReader& records, const Layout& l, int lineOffset, DataRow& row) {
  const std::size_t needed =
      static_cast<std::size_t>(std::max({l.date, l.ticker, l.prices.back()})) + 1;
  row.prices.resize(l.prices.size());
  while (!records.AtEnd()) {
    std::size_t count = 0;
    std::size_t next = 0;  // the first price column not passed yet
    bool filled = false, extra = false;
    row.date.clear();
    row.ticker.clear();
    for (std::string& p : row.prices) p.clear();
    row.event = false;
    const int line = records.Next([&](int index, const Field& f) {
      count = static_cast<std::size_t>(index) + 1;
      filled = filled || f.filled;
      // Empty fields after the last column (a separator at the end of the
      // line) do no harm.
      if (count > l.count && f.filled) extra = true;
      const std::string_view text = Trim(f.text);
      if (index == l.date) {
        row.date = f.cut ? "?" : text;
      } else if (l.kind != LayoutKind::DateColumns && IsEventText(text)) {
        row.event = true;
      }
      if (index == l.ticker) {
        for (char ch : text) row.ticker += Upper(ch);
      }
      while (next < l.prices.size() && l.prices[next] < index) ++next;
      if (next < l.prices.size() && l.prices[next] == index) row.prices[next] = f.cut ? "?" : text;
    });
    row.line = line + lineOffset;
    if (!filled) continue;
    if (extra) {
      throw CsvError(row.line, l.headerless ? "more fields than a date and a close"
                                            : "more fields than the header");
    }
    if (row.event) return true;
    if (count < needed) throw CsvError(row.line, "too few fields");
    if (l.kind == LayoutKind::Rows && l.ticker >= 0 && row.ticker.empty()) {
      throw CsvError(row.line, "no ticker");
    }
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

  void Take(const std::string& ticker, std::string_view date, int line, std::size_t index) {
    if (!fits) return;
    const auto day = ParseDay(date, form);
    if (!day) {
      fits = false;
      failedAt = index;
      failedLine = line;
      return;
    }
    auto [it, fresh] = orders.try_emplace(ticker);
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

std::vector<FormTrial> Trials() {
  std::vector<FormTrial> trials;
  for (DateForm form : kDateForms) {
    trials.emplace_back();
    trials.back().form = form;
  }
  return trials;
}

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

// The close a price field gives, or no value when its row or cell is
// skipped: no price, one out of range, or a day more than a week after
// today.
std::optional<float> CloseOf(std::string_view field, bool decimalComma, CalendarDay day,
                             std::int32_t today) {
  const std::optional<double> price = ParsePrice(field, decimalComma);
  // A price too large to be one, or too small for binary32 (it would read
  // as 0), is skipped as one that is not above 0.
  if (!price || !WithinPriceLimit(*price) || DayInFuture(day, today)) return std::nullopt;
  const float close = static_cast<float>(*price);
  if (!(close > 0)) return std::nullopt;
  return close;
}

// Two passes over the bytes: the first finds the date form, the second
// keeps the closes, so that nothing but the closes is held.
CsvPrices ReadFrom(ByteSource& in, CloseColumn close) {
  {
    std::string start;
    while (start.size() < kWebPageProbe && in.Peek() >= 0) start += static_cast<char>(in.Get());
    if (LooksLikeWebPage(start)) throw CsvError(0, "not a CSV file: the file is a web page");
    in.Seek(0);
  }
  if (in.Peek() == 0xEF) {
    in.Get();
    if (in.Get() != 0xBB || in.Get() != 0xBF) in.Seek(0);
  }
  CsvPrices result;

  // The header: the first line that is not blank.
  const auto [headerStart, headerLine] = FirstLineNotBlank(in);
  if (in.AtEnd()) throw CsvError(0, "no header");
  result.separator = FindSeparator(in);
  const Layout layout = ReadLayout(in, headerStart, headerLine, result.separator, close);
  // With ";" the comma is the decimal mark. Otherwise it groups thousands,
  // unless a price of the file has a comma that cannot group them (a tab
  // file of "9,50"): then it is the decimal mark for the whole file.
  bool decimalComma = result.separator == ';';
  result.hasTickers = layout.kind != LayoutKind::Rows || layout.ticker >= 0;
  const std::size_t dataStart = in.Offset();
  const int dataLine = layout.dataLine;
  const int lineOffset = headerLine - 1;

  std::vector<FormTrial> trials = Trials();
  if (layout.kind == LayoutKind::DateColumns) {
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
      for (FormTrial& t : trials) t.Take("", layout.names[i], headerLine, i);
    }
  }
  DataRow row;
  std::size_t rows = 0;
  int firstLine = headerLine;
  {
    RecordReader records(in, result.separator, dataLine);
    while (NextRow(records, layout, lineOffset, row)) {
      if (rows == 0 && layout.kind != LayoutKind::DateColumns) firstLine = row.line;
      if (layout.kind != LayoutKind::DateColumns && !row.event) {
        for (FormTrial& t : trials) t.Take(row.ticker, row.date, row.line, rows);
      }
      if (!decimalComma && !row.event) {
        decimalComma = std::any_of(row.prices.begin(), row.prices.end(),
                                   [](const std::string& p) { return CommaIsDecimal(p); });
      }
      ++rows;
    }
  }
  if (rows == 0) throw CsvError(0, "no data rows");
  const DateForm form = ChooseDateForm(trials, firstLine);
  result.dateForm = form;
  trials.clear();
  // The days of a column per date.
  std::vector<CalendarDay> columnDays;
  for (const std::string& name : layout.names) {
    if (layout.kind == LayoutKind::DateColumns) columnDays.push_back(*ParseDay(name, form));
  }

  in.Seek(dataStart);
  RecordReader records(in, result.separator, dataLine);
  const std::int32_t today = TodayOrder();
  while (NextRow(records, layout, lineOffset, row)) {
    if (row.event) {
      ++result.skippedRows;
      ++result.eventRows;
      continue;
    }
    if (layout.kind == LayoutKind::DateColumns) {
      // A stock without a ticker (a name that gives none) cannot be
      // matched: its row is skipped.
      if (row.ticker.empty()) {
        ++result.skippedRows;
        continue;
      }
      for (std::size_t i = 0; i < row.prices.size(); ++i) {
        const auto c = CloseOf(row.prices[i], decimalComma, columnDays[i], today);
        if (c) {
          result.closes[row.ticker].push_back({columnDays[i], *c});
        } else {
          ++result.skippedRows;
        }
      }
      continue;
    }
    const auto day = ParseDay(row.date, form);
    // Only a file changed between the passes has such a row.
    if (!day) throw CsvError(row.line, "date not readable");
    for (std::size_t i = 0; i < row.prices.size(); ++i) {
      const auto c = CloseOf(row.prices[i], decimalComma, *day, today);
      if (!c) {
        ++result.skippedRows;
        continue;
      }
      const std::string& ticker =
          layout.kind == LayoutKind::TickerColumns ? layout.names[i] : row.ticker;
      result.closes[ticker].push_back({*day, *c});
    }
  }
  for (auto& [ticker, closes] : result.closes) SortByDayKeepingLast(closes);
  return result;
}

}  // namespace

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
