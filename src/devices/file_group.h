// Several text files replaced as one unit: none of them replaces its target
// until all of them are complete, and when one cannot be put in place the
// ones already replaced get their old content back.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "devices/text_file.h"

namespace tarvex {

class FileGroupWriter {
 public:
  FileGroupWriter() = default;
  // Before Commit(): every temporary file is removed, no target touched.
  ~FileGroupWriter();
  FileGroupWriter(const FileGroupWriter&) = delete;
  FileGroupWriter& operator=(const FileGroupWriter&) = delete;

  // Starts the file that is to replace `target`; it is written through the
  // writer returned, which lives as long as the group. Never commit it
  // directly.
  TextFileWriter& Add(std::filesystem::path target);

  // Puts all files in place:
  // 1. every temporary is written out, synced and closed;
  // 2. the old content of every target is kept under a backup name beside
  //    it (a second link to the old file, or a synced copy where the file
  //    system has no links);
  // 3. the temporaries are renamed over their targets in the order added;
  // 4. the backups are removed.
  // A failure in steps 1-3 puts back the old content of the targets already
  // replaced (a target that did not exist is removed again), removes every
  // temporary and backup, and throws RunFailure: the targets then hold
  // exactly their old content. Should putting one back fail as well, that
  // target keeps its new content and its backup is left in place.
  void Commit();

  // Where the old content of `target` is kept during Commit().
  static std::filesystem::path BackupPath(const std::filesystem::path& target);

 private:
  struct Member {
    std::unique_ptr<TextFileWriter> writer;
    bool backedUp = false;  // the backup holds the target's old content
    bool replaced = false;  // the new content is in place
  };

  void KeepOldContent(Member& m);
  void RollBack();

  std::vector<Member> members_;
  bool committed_ = false;
};

}  // namespace tarvex
