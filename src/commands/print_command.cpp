// tarvex print: the printer spool as PDF pages, read and drawn a page at a
// time.
#include <memory>

#include "base/failure.h"
#include "commands/commands.h"
#include "devices/spool_file.h"
#include "devices/spool_pdf.h"

namespace tarvex {

namespace {

struct PrintOptions {
  std::string pdf;
  std::string spool;
};

int RunPrint(const PrintOptions& o, const CommandContext& ctx) {
  const std::filesystem::path spool =
      o.spool.empty() ? ctx.dir / "LPT1.PRN" : std::filesystem::path(o.spool);
  // The pages are counted before anything is written: a spool of paper
  // movement only, or of too many pages, leaves no PDF behind.
  const std::size_t count = CountSpoolPages(spool);
  if (count == 0) throw RunFailure(spool.string() + " holds nothing to print");
  std::filesystem::path pdf = o.pdf;
  if (pdf.empty()) pdf = std::filesystem::path(spool).replace_extension(".pdf");
  SpoolFileReader reader(spool);
  std::size_t given = 0;
  // No more than were counted, should the spool grow meanwhile.
  const std::size_t pages = WritePagesPdf(
      [&]() -> std::optional<SpoolPage> {
        if (given == count) return std::nullopt;
        ++given;
        return reader.Next();
      },
      pdf, ctx.glyphOf);
  if (const std::size_t cut = reader.CutLines(); cut > 0) {
    ctx.err << "tarvex: " << cut << (cut == 1 ? " line" : " lines") << " cut at column "
            << kMaxSpoolColumns << ", the printer's width\n";
  }
  if (pdf != "-") {
    ctx.out << pdf.string() << ": " << pages << (pages == 1 ? " page" : " pages") << "\n";
  }
  return 0;
}

}  // namespace

void AddPrintCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<PrintOptions>();
  CLI::App* sub = app.add_subcommand("print", "Render the printer spool (or SPOOL) as PDF pages");
  sub->add_option(
         "--pdf", o->pdf,
         "Write the pages to FILE (- for standard output; default: the spool's name with .pdf)")
      ->type_name("FILE");
  sub->add_option("spool", o->spool, "Spool file (default: LPT1.PRN in the data folder)")
      ->type_name("SPOOL");
  sub->callback(
      [o, &chosen] { chosen = [o](const CommandContext& ctx) { return RunPrint(*o, ctx); }; });
}

}  // namespace tarvex
