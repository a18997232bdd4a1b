// The backtest's report as PDF: a page per stock (its weekly closes with
// every BUY and SELL marked, and the rule's value beside buy-and-hold's),
// then the report's tables. Pages are drawn as the stocks are tested.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backtest/backtest.h"
#include "devices/cairo_output.h"
#include "devices/output_file.h"

namespace tarvex {

class BacktestPdf {
 public:
  // Opens the file (written in place only by Finish).
  explicit BacktestPdf(const std::filesystem::path& path);
  ~BacktestPdf();
  BacktestPdf(const BacktestPdf&) = delete;
  BacktestPdf& operator=(const BacktestPdf&) = delete;

  void AddStock(const StockBacktest& stock);
  // The report's text on pages of its own, then the file put in place.
  // Throws the file's or cairo's failure.
  void Finish(const std::string& reportText);

 private:
  OutputFile out_;
  CairoOutput sink_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace tarvex
