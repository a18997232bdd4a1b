// tarvex archive: what tarvex.db holds, or (--rebuild) the archive made or
// filled again from the list files and the backups.
#include <memory>
#include <ostream>

#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "store/archive_dates.h"
#include "store/price_archive.h"

namespace tarvex {

namespace {

struct ArchiveOptions {
  bool rebuild = false;
  double wait = 0;
};

int ShowArchive(const CommandContext& ctx) {
  const PriceArchiveReader archive(ctx.dir);
  const std::vector<ArchivedStock> stocks = archive.Stocks();
  int weeks = 0;
  // Zero in first means that no stock has been seen yet, so the first one sets it whatever its day
  // is.
  std::int32_t first = 0, last = 0;
  for (const ArchivedStock& s : stocks) {
    weeks += s.weeks;
    if (first == 0 || s.firstDay < first) first = s.firstDay;
    if (s.lastDay > last) last = s.lastDay;
  }
  ctx.out << ArchivePath(ctx.dir).string() << ": " << weeks << (weeks == 1 ? " week" : " weeks")
          << " of " << stocks.size() << (stocks.size() == 1 ? " stock" : " stocks");
  // Without weeks there is no range of days to tell, so both dates are left out.
  if (weeks > 0) ctx.out << ", " << ArchiveDay(first) << " to " << ArchiveDay(last);
  const std::size_t readings = archive.Readings().size();
  ctx.out << "; " << readings << (readings == 1 ? " indicator reading" : " indicator readings")
          << "\n";
  return 0;
}

// Showing and rebuilding share the handlers at the end; this function takes the folder lock for
// the rebuild alone. Both ways return 0 when they succeed, while a busy folder gives the status of
// FolderBusyRefusal.
int RunArchive(const ArchiveOptions& o, const CommandContext& ctx) {
  try {
    if (!o.rebuild) {
      RecoverBeforeReading(ctx, "tarvex archive");
      return ShowArchive(ctx);
    }
    // The lock needs a name: an unnamed temporary would be destroyed at the end of this statement,
    // before the rebuild starts.
    const FolderLock lock = HoldForWriting(ctx, "tarvex archive", o.wait);
    const RebuildSummary done = RebuildArchive(ctx.dir);
    ctx.out << ArchivePath(ctx.dir).string() << " rebuilt from " << done.files
            << (done.files == 1 ? " list file" : " list files") << ": " << done.weeks
            << (done.weeks == 1 ? " week" : " weeks") << " archived\n";
    return 0;
  } catch (const FolderBusy& busy) {
    return FolderBusyRefusal(ctx, busy);
  } catch (const ArchiveUnavailable& failure) {
    // Rethrown as RunFailure with the archive's path in front, because the reason alone does not
    // tell which file is meant.
    throw RunFailure(ArchivePath(ctx.dir).string() + ": " + failure.what() +
                     (o.rebuild ? "; left as it is" : ""));
  }
}

}  // namespace

void AddArchiveCommand(CLI::App& app, CommandRun& chosen) {
  // Held by shared_ptr because the parser writes into it, and the stored command reads it, after
  // this function has returned.
  auto o = std::make_shared<ArchiveOptions>();
  CLI::App* sub = app.add_subcommand(
      "archive", "Tell what the archive of weekly prices (tarvex.db) holds, or rebuild it");
  sub->add_flag("--rebuild", o->rebuild,
                "Make the archive, or add to it, from the list files and every file in backups/ "
                "(nothing archived is removed)");
  AddWaitOption(*sub, o->wait);
  sub->callback(
      [o, &chosen] { chosen = [o](const CommandContext& ctx) { return RunArchive(*o, ctx); }; });
}

}  // namespace tarvex
