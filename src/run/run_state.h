// All state of one run: the console, the printer, the store, the analysis
// results and the run-long values. Features are free functions taking it.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "devices/bounded_command.h"
#include "devices/printer.h"
#include "store/analysis_results.h"
#include "store/file_identity.h"
#include "store/price_source.h"
#include "store/stock_list.h"

namespace tarvex {

struct RunState {
  // `startDirectory`: where the program was started; the data folder when
  // not given.
  RunState(Backend& backend, std::filesystem::path workingDirectory,
           std::filesystem::path startDirectory = {});

  std::filesystem::path dir;  // working directory: list files, spool
  // The directory the program was started in: a relative folder typed at a
  // prompt starts there, as one given on the command line does.
  std::filesystem::path startDir;
  Console con;
  Printer printer;
  StockList list;
  AnalysisResults analysis;

  // Set by the title sequence, cleared by the first list selection.
  bool FirstDisplay = false;

  // Run-long values of the features.
  std::string LastDateText;
  bool PricesChanged = false;
  bool IndicatorUpdateDone = false;
  float IndexMoveScore = 0;

  // What each list file (1..3) was when this run last loaded or saved it,
  // for the save's check that no other program changed it meanwhile; no
  // value: not looked at yet.
  std::array<std::optional<FileIdentity>, 4> ListFileSeen;

  // Where the prices changed since the list was loaded came from, for the
  // archive; emptied when the archive has taken them or a list is loaded.
  PriceChanges ArchiveChanges;

  // The system command that each finished printout is handed to as well
  // (TARVEX_PRINTER); empty: the spool only.
  std::string PrinterCommand;
  // How long the command may take (TARVEX_PRINTER_TIMEOUT).
  std::chrono::milliseconds PrinterTimeout = kDefaultCommandTimeout;

  // Path of a file in the working directory.
  std::filesystem::path File(const std::string& name) const { return dir / name; }
};

}  // namespace tarvex
