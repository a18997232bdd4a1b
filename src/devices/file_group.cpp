#include "devices/file_group.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/failure.h"
#include "devices/file_ops.h"

namespace tarvex {

namespace {

// The whole content of a file, byte for byte.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RunFailure("Path/File access error: cannot read " + path.filename().string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw RunFailure("Device I/O error");
  return bytes;
}

}  // namespace

std::filesystem::path FileGroupWriter::BackupPath(const std::filesystem::path& target) {
  std::filesystem::path backup = target;
  backup += ".bak";
  return backup;
}

FileGroupWriter::~FileGroupWriter() {
  // Writers not committed remove their temporaries as they go.
  members_.clear();
}

TextFileWriter& FileGroupWriter::Add(std::filesystem::path target) {
  if (committed_) throw RunFailure("Bad file mode");
  Member m;
  m.writer = std::make_unique<TextFileWriter>(std::move(target));
  members_.push_back(std::move(m));
  return *members_.back().writer;
}

void FileGroupWriter::KeepOldContent(Member& m) {
  FileOps& ops = ActiveFileOps();
  const std::filesystem::path& target = m.writer->Target();
  const std::filesystem::path backup = BackupPath(target);
  // A backup left behind by a run that was cut short is of no further use.
  ops.Unlink(backup.c_str());
  if (ops.Link(target.c_str(), backup.c_str()) == 0) {
    m.backedUp = true;
    return;
  }
  if (errno == ENOENT) return;  // no old file: putting it back means removing the new one

  // A file system without hard links: keep a copy instead.
  const std::string bytes = ReadWholeFile(target);
  TextFileWriter copy(backup);
  copy.PrintText(bytes);
  copy.Commit();
  m.backedUp = true;
}

void FileGroupWriter::RollBack() {
  FileOps& ops = ActiveFileOps();
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    Member& m = *it;
    const std::filesystem::path& target = m.writer->Target();
    const std::filesystem::path backup = BackupPath(target);
    if (m.replaced) {
      if (m.backedUp) {
        // The backup is renamed back over the new file; should that fail,
        // the backup stays as the one place the old content is still held.
        if (ops.Rename(backup.c_str(), target.c_str()) == 0)
          m.backedUp = false;
        else
          continue;
      } else {
        ops.Unlink(target.c_str());
      }
    }
    if (m.backedUp) ops.Unlink(backup.c_str());
    m.backedUp = false;
  }
  members_.clear();
}

void FileGroupWriter::Commit() {
  if (committed_) throw RunFailure("Bad file mode");
  committed_ = true;
  try {
    for (Member& m : members_) m.writer->Finish();
    for (Member& m : members_) KeepOldContent(m);
    for (Member& m : members_) {
      m.writer->Commit();
      m.replaced = true;
    }
  } catch (const RunFailure&) {
    RollBack();
    throw;
  }
  FileOps& ops = ActiveFileOps();
  for (Member& m : members_) {
    if (m.backedUp) ops.Unlink(BackupPath(m.writer->Target()).c_str());
  }
  members_.clear();
}

}  // namespace tarvex
