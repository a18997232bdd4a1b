/*
 * Runs the buy/sell engine on slots 1 up to the stock count in turn and streams each result as a
 * CSV row, so rows written before a failure stay in the output.
 */
#include "advice/analysis_csv.h"

#include <algorithm>

#include "advice/buy_sell_engine.h"
#include "base/conversions.h"
#include "base/failure.h"

namespace tarvex {

void WriteAnalysisCsv(StockList sl, const CsvNaming& naming, std::ostream& out) {
  AnalysisResults ar;
  out << "list,slot,name,ticker,action,time,projection,projected,mean,last,beta\r\n";
  const int stocks = std::min(std::max(RoundToWhole(sl.StockCount), 0), kMaxStocks);
  for (int s = 1; s <= stocks; ++s) {
    const std::string& name = sl.StockNames[s];
    try {
      AnalyseStock(sl, ar, s);
    } catch (const RunFailure& e) {
      throw RunFailure("list " + std::to_string(naming.list) + ", stock " + std::to_string(s) +
                       " (" + Utf8Text(name, naming.glyphOf) +
                       "): the analysis failed: " + e.what());
    }
    out << naming.list << ',' << s << ',' << CsvField(Utf8Text(name, naming.glyphOf)) << ','
        << CsvField(Utf8Text(naming.tickerOf(name), naming.glyphOf)) << ',';
    // With no priced period the engine returns before setting action or mean, so the six commas
    // leave the remaining columns empty.
    if (ar.PricedPeriods[s] == 0) {
      out << "NO PRICES,,,,,,\r\n";
      continue;
    }
    out << CsvField(ar.ActionText[s]) << ',';
    // Read after the analysis, which turns a missing timeliness into 3 from seven priced periods
    // on; with fewer, 0 leaves the field empty.
    if (sl.Timeliness[s] != 0) out << RoundToWhole(sl.Timeliness[s]);
    out << ',' << ar.ProjectionMark[s] << ',';
    if (ar.ProjectionMark[s] != "--") out << CentsText(ar.ProjectedPrice[s]);
    out << ',' << CentsText(ar.MeanPrice[s]) << ',' << CentsText(ar.LastPrice[s]) << ',';
    // The figure is 1000 times dispersion over mean, rounded down, so this prints a percentage:
    // 2.5 over 40 gives 62, then 6.2.
    if (ar.VolatilityFigure[s] != 0) out << CentsText(ar.VolatilityFigure[s] / 10.0);
    out << "\r\n";
  }
}

}  // namespace tarvex
