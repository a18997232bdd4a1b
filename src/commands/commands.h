// The commands of the command line. Each adds its subcommand to the parser
// and, when the user chose it, leaves in `chosen` what runs it; the list of
// them is in command_line.cpp.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "base/utf8_text.h"

namespace tarvex {

// What a command runs with.
struct CommandContext {
  std::filesystem::path dir;  // the data folder
  GlyphTable glyphOf;
  std::ostream& out;
  std::ostream& err;
};

// Runs the chosen command; returns its exit status. A RunFailure it throws
// is reported as "tarvex: ..." with status 1.
using CommandRun = std::function<int(const CommandContext&)>;

void AddExportCommand(CLI::App& app, CommandRun& chosen);
void AddPrintCommand(CLI::App& app, CommandRun& chosen);
void AddChartCommand(CLI::App& app, CommandRun& chosen);
void AddImportCommand(CLI::App& app, CommandRun& chosen);
void AddUndoCommand(CLI::App& app, CommandRun& chosen);
void AddBackupsCommand(CLI::App& app, CommandRun& chosen);
void AddRestoreCommand(CLI::App& app, CommandRun& chosen);
void AddBacktestCommand(CLI::App& app, CommandRun& chosen);
void AddScanCommand(CLI::App& app, CommandRun& chosen);
void AddIndicatorsCommand(CLI::App& app, CommandRun& chosen);
void AddHistoryCommand(CLI::App& app, CommandRun& chosen);
void AddArchiveCommand(CLI::App& app, CommandRun& chosen);

// Shared by the commands: the list `list` (1..3) read from the data folder,
// with the constant tables filled. Throws RunFailure naming the file.
struct StockList;
void ReadListForCommand(StockList& sl, const std::filesystem::path& dir, int list);
// Refuses a list holding a price out of range (store/price_rule.h): throws
// RunFailure naming the list, the stock (slot and name) and the period.
void CheckPricesForCommand(const StockList& sl, int list, const GlyphTable& glyphOf);
// The stock numbered `text` among a list's `stocks` (1..stocks), if there
// is one; and what the list's stock numbers are, for a refusal ("its
// stocks are 1 to 12", "the list holds no stocks").
std::optional<int> StockNumber(const std::string& text, int stocks);
std::string StockNumbersText(int stocks);

}  // namespace tarvex
