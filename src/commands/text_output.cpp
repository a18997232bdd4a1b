/*
 * Shared output of the commands that write CSV: how a stock is named in it, and where the text
 * goes.
 */
#include "commands/text_output.h"

#include "base/failure.h"
#include "devices/output_file.h"
#include "store/stock_ticker.h"

namespace tarvex {

CsvNaming CommandCsvNaming(const CommandContext& ctx) {
  CsvNaming naming;
  naming.tickerOf = [](std::string_view name) { return TickerOf(name).value_or(""); };
  naming.glyphOf = ctx.glyphOf;
  return naming;
}

void WriteCommandOutput(const CommandContext& ctx, const std::string& output,
                        const std::string& text) {
  if (output.empty() || output == "-") {
    ctx.out << text;
    // Flushed before the test, because a write error may show only once the buffer is passed on.
    ctx.out.flush();
    if (!ctx.out) throw RunFailure("cannot write standard output");
    return;
  }
  OutputFile file(output);
  file.Write(text);
  // The file counts as written only from here on.
  file.Commit();
}

}  // namespace tarvex
