#include "prices/csv_price_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>

#include "store/date_window.h"

namespace tarvex {

namespace {

struct Record {
  int line = 0;  // where the record starts
  // Slices of the text, or of the splitter's store for a quoted field
  // with doubled quotes.
  std::vector<std::string_view> fields;
};

// Splits the text into records of fields, RFC 4180 style: a field that
// begins with a quote runs to the quote that is not doubled, and may hold
// separators and line ends. Lines end in LF, CR LF or a lone CR.
class RecordSplitter {
 public:
  RecordSplitter(std::string_view text, char separator) : text_(text), sep_(separator) {
    ends_[static_cast<unsigned char>(separator)] = true;
    ends_['\n'] = true;
    ends_['\r'] = true;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The next record into `r` (its fields' room is reused).
  void Next(Record& r) {
    r.line = line_;
    r.fields.clear();
    for (;;) {
      if (pos_ < text_.size() && text_[pos_] == '"') {
        r.fields.push_back(Quoted(r.line));
      } else {
        const std::size_t start = pos_;
        SkipToFieldEnd();
        r.fields.push_back(text_.substr(start, pos_ - start));
      }
      if (pos_ < text_.size() && text_[pos_] == sep_) {
        ++pos_;
        continue;
      }
      EndLine();
      return;
    }
  }

 private:
  // A quoted field, from its opening quote; what follows the closing quote
  // up to the separator or the line end belongs to it too.
  std::string_view Quoted(int recordLine) {
    ++pos_;
    const std::size_t start = pos_;
    std::string* copy = nullptr;
    std::size_t end = 0;
    for (;;) {
      if (pos_ >= text_.size()) throw CsvError(recordLine, "quote not closed");
      const char c = text_[pos_++];
      if (c == '"') {
        if (pos_ < text_.size() && text_[pos_] == '"') {
          // A doubled quote: the field is built in the store from here.
          if (!copy) copy = &store_.emplace_back(text_.substr(start, pos_ - 1 - start));
          copy->push_back('"');
          ++pos_;
          continue;
        }
        end = pos_ - 1;
        break;
      }
      if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) ++line_;
      if (copy) copy->push_back(c);
    }
    const std::size_t tail = pos_;
    SkipToFieldEnd();
    if (pos_ == tail && !copy) return text_.substr(start, end - start);
    if (!copy) copy = &store_.emplace_back(text_.substr(start, end - start));
    copy->append(text_.substr(tail, pos_ - tail));
    return *copy;
  }

  // Up to the separator or the line end.
  void SkipToFieldEnd() {
    const std::size_t size = text_.size();
    while (pos_ < size && !ends_[static_cast<unsigned char>(text_[pos_])]) ++pos_;
  }

  void EndLine() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
  }

  std::string_view text_;
  char sep_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::array<bool, 256> ends_{};
  std::deque<std::string> store_;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsBlank(const Record& r) {
  return std::all_of(r.fields.begin(), r.fields.end(),
                     [](std::string_view f) { return Trim(f).empty(); });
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

// The separator of a header line: the one of "," ";" and tab that occurs
// most often outside quotes (a comma on a tie).
char FindSeparator(std::string_view text) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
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

// The first column whose key is one of `names`, by the order of `names`;
// -1 when none is there.
int FindColumn(const std::vector<std::string>& keys,
               std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == name) return static_cast<int>(i);
    }
  }
  return -1;
}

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

struct DataRow {
  int line;
  std::string ticker;
  std::string_view date;  // within the text or the splitter's store
  std::optional<double> price;
};

// Whether the days of every ticker's rows, in file order, run one way.
bool InOrder(const std::vector<DataRow>& rows, const std::vector<CalendarDay>& days) {
  std::map<std::string, std::pair<bool, bool>> ways;  // ascending, descending possible
  std::map<std::string, CalendarDay> last;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto [it, fresh] = ways.try_emplace(rows[i].ticker, true, true);
    if (!fresh) {
      const CalendarDay before = last[rows[i].ticker];
      if (days[i] < before) it->second.first = false;
      if (days[i] > before) it->second.second = false;
    }
    last[rows[i].ticker] = days[i];
  }
  return std::all_of(ways.begin(), ways.end(),
                     [](const auto& w) { return w.second.first || w.second.second; });
}

// The one date form of the file and the day of every row.
std::pair<DateForm, std::vector<CalendarDay>> ChooseDateForm(const std::vector<DataRow>& rows) {
  struct Try {
    DateForm form;
    std::vector<CalendarDay> days;
    int failedLine = 0;
    std::size_t failedAt = 0;
  };
  std::vector<Try> fits;
  int bestFailedLine = rows.front().line;
  std::size_t bestFailedAt = 0;
  for (DateForm form : kForms) {
    Try t{form, {}, 0, 0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto day = ParseDay(rows[i].date, form);
      if (!day) {
        t.failedLine = rows[i].line;
        t.failedAt = i;
        break;
      }
      t.days.push_back(*day);
    }
    if (t.failedLine == 0) {
      fits.push_back(std::move(t));
    } else if (t.failedAt > bestFailedAt) {
      // The form that reads the most rows tells where the file goes wrong.
      bestFailedAt = t.failedAt;
      bestFailedLine = t.failedLine;
    }
  }
  if (fits.empty()) throw CsvError(bestFailedLine, "date not readable");
  if (fits.size() == 1) return {fits[0].form, std::move(fits[0].days)};
  // Both slashed forms fit: the one in date order, else the US form.
  std::vector<Try*> ordered;
  Try* us = nullptr;
  for (Try& t : fits) {
    if (t.form == DateForm::MonthFirst) us = &t;
    if (InOrder(rows, t.days)) ordered.push_back(&t);
  }
  Try* chosen = ordered.size() == 1 ? ordered[0] : (us ? us : &fits[0]);
  return {chosen->form, std::move(chosen->days)};
}

// Where the first line that is not blank begins, and its number.
std::pair<std::size_t, int> FirstLineNotBlank(std::string_view bytes) {
  std::size_t pos = 0;
  int line = 1;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    if (!Trim(bytes.substr(pos, end - pos)).empty()) break;
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    ++line;
  }
  return {pos, line};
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

CsvPrices ReadCsvPrices(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  CsvPrices result;

  // The header: the first line that is not blank.
  const auto [headerStart, headerLine] = FirstLineNotBlank(bytes);
  if (headerStart >= bytes.size()) throw CsvError(0, "no header");
  result.separator = FindSeparator(bytes.substr(headerStart));
  const bool decimalComma = result.separator == ';';

  RecordSplitter records(bytes.substr(headerStart), result.separator);
  Record header;
  records.Next(header);
  std::vector<std::string> keys;
  for (std::string_view f : header.fields) keys.push_back(ColumnKey(f));
  const int dateCol = FindColumn(keys, {"date", "datum", "day", "timestamp", "time"});
  int priceCol = FindColumn(keys, {"close", "close/last", "price", "last", "closingprice",
                                   "schluss", "schlusskurs", "zuletzt"});
  if (priceCol < 0) priceCol = FindColumn(keys, {"adjclose", "adjustedclose"});
  const int tickerCol = FindColumn(keys, {"ticker", "symbol", "code"});
  if (dateCol < 0) throw CsvError(headerLine, "no date column");
  if (priceCol < 0) throw CsvError(headerLine, "no price column");
  result.hasTickers = tickerCol >= 0;
  const std::size_t needed = static_cast<std::size_t>(std::max({dateCol, priceCol, tickerCol})) + 1;

  std::vector<DataRow> rows;
  Record r;
  while (!records.AtEnd()) {
    records.Next(r);
    r.line += headerLine - 1;
    if (IsBlank(r)) continue;
    for (std::size_t i = header.fields.size(); i < r.fields.size(); ++i) {
      // Empty fields after the last column (a separator at the end of the
      // line) do no harm.
      if (!Trim(r.fields[i]).empty()) throw CsvError(r.line, "more fields than the header");
    }
    if (r.fields.size() < needed) throw CsvError(r.line, "too few fields");
    DataRow row{r.line, "", Trim(r.fields[dateCol]), ParsePrice(r.fields[priceCol], decimalComma)};
    if (result.hasTickers) {
      for (char c : Trim(r.fields[tickerCol])) row.ticker += Upper(c);
      if (row.ticker.empty()) throw CsvError(r.line, "no ticker");
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) throw CsvError(0, "no data rows");

  auto [form, days] = ChooseDateForm(rows);
  result.dateForm = form;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].price) {
      ++result.skippedRows;
      continue;
    }
    float close = 0;
    try {
      close = Store(*rows[i].price);
    } catch (const RunFailure&) {
      throw CsvError(rows[i].line, "price out of range");
    }
    // Too small a price for binary32 would read as 0, no price.
    if (!(close > 0)) throw CsvError(rows[i].line, "price out of range");
    result.closes[rows[i].ticker].push_back({days[i], close});
  }
  for (auto& [ticker, closes] : result.closes) SortByDayKeepingLast(closes);
  return result;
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
