/*
 * Writes archived histories as CSV to a stream the caller supplies. Both writers start each row
 * through NameFields, the long form from the week itself, the wide form from the stock's entry.
 * The wide form goes through the histories twice, first to settle the date columns, then to fill
 * them.
 */
#include "store/archive_csv.h"

#include <map>

#include "store/archive_dates.h"

namespace tarvex {

namespace {

std::string NameFields(int list, const std::string& name, const CsvNaming& naming) {
  return std::to_string(list) + "," + CsvField(Utf8Text(name, naming.glyphOf)) + "," +
         CsvField(Utf8Text(naming.tickerOf(name), naming.glyphOf));
}

}  // namespace

void WriteHistoryCsv(const std::vector<StockHistory>& stocks, const CsvNaming& naming,
                     std::ostream& out) {
  out << "list,name,ticker,date,price,source\r\n";
  for (const StockHistory& h : stocks) {
    for (const ArchivedWeek& w : h.weeks) {
      out << NameFields(w.list, w.name, naming) << ',' << ArchiveDay(w.day) << ','
          << CentsText(w.price) << ',' << SourceName(w.source) << "\r\n";
    }
  }
}

void WriteWideHistoryCsv(const std::vector<StockHistory>& stocks, const CsvNaming& naming,
                         std::ostream& out) {
  std::map<std::int32_t, int> column;
  for (const StockHistory& h : stocks) {
    for (const ArchivedWeek& w : h.weeks) column[w.day] = 0;
  }
  int n = 0;
  out << "list,name,ticker";
  for (auto& [day, at] : column) {
    // The map runs in ascending day order: 20231229 and 20240105 get columns 0 and 1.
    at = n++;
    out << ',' << ArchiveDay(day);
  }
  out << "\r\n";
  for (const StockHistory& h : stocks) {
    std::vector<std::string> cells(column.size());
    // The first pass entered each of these days, so the lookup adds no column.
    for (const ArchivedWeek& w : h.weeks) cells[column[w.day]] = CentsText(w.price);
    out << NameFields(h.stock.list, h.stock.name, naming);
    for (const std::string& cell : cells) out << ',' << cell;
    out << "\r\n";
  }
}

}  // namespace tarvex
