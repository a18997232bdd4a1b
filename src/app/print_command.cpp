// tarvex print: the printer spool as PDF pages.
#include <fstream>
#include <iterator>
#include <memory>

#include "app/commands.h"
#include "devices/spool_pages.h"
#include "devices/spool_pdf.h"
#include "base/failure.h"

namespace tarvex {

namespace {

struct PrintOptions {
  std::string pdf;
  std::string spool;
};

// Reads the whole spool, splits it into pages and writes them as a PDF; each failure is thrown as
// a RunFailure that names the spool.
int RunPrint(const PrintOptions& o, const CommandContext& ctx) {
  const std::filesystem::path spool = o.spool.empty() ? ctx.dir / "LPT1.PRN" : std::filesystem::path(o.spool);
  std::ifstream in(spool, std::ios::binary);
  if (!in) throw RunFailure("cannot read " + spool.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; only bad() tells of a read that broke off and left
  // `bytes` incomplete.
  if (in.bad()) throw RunFailure("cannot read " + spool.string());

  const std::vector<SpoolPage> pages = SpoolToPages(bytes);
  // Tested before the PDF is written, so a spool without pages does not replace an earlier PDF.
  if (pages.empty()) throw RunFailure(spool.string() + " holds nothing to print");
  std::filesystem::path pdf = o.pdf;
  // The PDF lands beside the spool: LPT1.PRN becomes LPT1.pdf in the same folder.
  if (pdf.empty()) pdf = std::filesystem::path(spool).replace_extension(".pdf");
  WritePagesPdf(pages, pdf, ctx.glyphOf);
  // With "-" the pages themselves go to standard output, where this message would mix with the
  // PDF's bytes.
  if (pdf != "-") {
    ctx.out << pdf.string() << ": " << pages.size() << (pages.size() == 1 ? " page" : " pages")
            << "\n";
  }
  return 0;
}

}  // namespace

void AddPrintCommand(CLI::App& app, CommandRun& chosen) {
  // Shared with the callbacks, which need the options after this function has returned.
  auto o = std::make_shared<PrintOptions>();
  CLI::App* sub = app.add_subcommand("print", "Render the printer spool (or SPOOL) as PDF pages");
  sub->add_option("--pdf", o->pdf, "Write the pages to FILE (- for standard output; default: the spool's name with .pdf)")
      ->type_name("FILE");
  sub->add_option("spool", o->spool, "Spool file (default: LPT1.PRN in the data folder)")
      ->type_name("SPOOL");
  sub->callback([o, &chosen] {
    chosen = [o](const CommandContext& ctx) { return RunPrint(*o, ctx); };
  });
}

}  // namespace tarvex
