// tarvex print: the printer spool as PDF pages, read and drawn a page at a
// time. By default only the pages appended since the last print: a mark
// beside the spool says where that one ended (devices/spool_mark.h).
#include <memory>

#include "base/failure.h"
#include "commands/commands.h"
#include "devices/spool_file.h"
#include "devices/spool_mark.h"
#include "devices/spool_pdf.h"

namespace tarvex {

namespace {

struct PrintOptions {
  std::string pdf;
  std::string spool;
  bool all = false;
};

// Where this print starts: after the pages printed last time, when the
// mark belongs to this spool; else at its beginning.
std::uintmax_t StartOf(const std::filesystem::path& spool, const SpoolFileReader& reader,
                       const CommandContext& ctx) {
  std::optional<SpoolMark> mark;
  try {
    mark = ReadSpoolMark(spool);
  } catch (const RunFailure& e) {
    ctx.err << "tarvex: " << e.what() << "; printing " << spool.string() << " from its beginning\n";
    return 0;
  }
  const std::uintmax_t start = SpoolStart(mark, reader.Device(), reader.Inode(), reader.Size());
  if (mark && start == 0 && mark->offset > 0) {
    ctx.err << "tarvex: " << spool.string()
            << " was begun again since the last print; printing it from its beginning\n";
  }
  return start;
}

int RunPrint(const PrintOptions& o, const CommandContext& ctx) {
  const std::filesystem::path spool =
      o.spool.empty() ? ctx.dir / "LPT1.PRN" : std::filesystem::path(o.spool);
  // The pages are counted before anything is written: a spool of paper
  // movement only, or of too many pages, leaves no PDF behind.
  SpoolFileReader counter(spool);
  const std::uintmax_t start = o.all ? 0 : StartOf(spool, counter, ctx);
  counter.StartAt(start);
  std::size_t count = 0;
  while (counter.Next()) {
    if (++count > kMaxSpoolPages) {
      throw RunFailure("cannot print " + spool.string() + ": more than " +
                       std::to_string(kMaxSpoolPages) + " pages");
    }
  }
  if (count == 0) {
    if (start > 0) {
      throw RunFailure(spool.string() +
                       " holds nothing new to print since the last print (--all prints it all)");
    }
    throw RunFailure(spool.string() + " holds nothing to print");
  }
  std::filesystem::path pdf = o.pdf;
  if (pdf.empty()) pdf = std::filesystem::path(spool).replace_extension(".pdf");
  SpoolFileReader reader(spool);
  if (reader.Device() != counter.Device() || reader.Inode() != counter.Inode()) {
    throw RunFailure(spool.string() + " was replaced while it was printed; nothing written");
  }
  reader.StartAt(start);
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
  // The PDF is written: the next print starts after its pages.
  try {
    WriteSpoolMark(spool, {reader.Device(), reader.Inode(), reader.PagesEndAt()});
  } catch (const RunFailure& e) {
    throw RunFailure(std::string(e.what()) + "; the next print prints these pages again");
  }
  return 0;
}

}  // namespace

void AddPrintCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<PrintOptions>();
  CLI::App* sub = app.add_subcommand(
      "print", "Render what the printer spool (or SPOOL) got since the last print as PDF pages");
  sub->add_option(
         "--pdf", o->pdf,
         "Write the pages to FILE (- for standard output; default: the spool's name with .pdf)")
      ->type_name("FILE");
  sub->add_flag("--all", o->all,
                "Render the whole spool, not only what is new since the last print");
  sub->add_option("spool", o->spool, "Spool file (default: LPT1.PRN in the data folder)")
      ->type_name("SPOOL");
  sub->callback(
      [o, &chosen] { chosen = [o](const CommandContext& ctx) { return RunPrint(*o, ctx); }; });
}

}  // namespace tarvex
