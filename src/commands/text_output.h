// Where a command's CSV goes: standard output, or a file written whole.
#pragma once

#include <string>

#include "commands/commands.h"
#include "store/list_csv.h"

namespace tarvex {

// How the CSV commands name a stock: its ticker by the name rule (empty
// when the name gives none), its name in UTF-8 through the run's glyphs.
CsvNaming CommandCsvNaming(const CommandContext& ctx);

// Writes `text` to standard output when `output` is empty or "-", else to
// the file `output` (all or nothing). Throws RunFailure when it cannot.
void WriteCommandOutput(const CommandContext& ctx, const std::string& output,
                        const std::string& text);

}  // namespace tarvex
