// Loading the current list into the store and writing the store back, with
// the status lines, the list question and the end in the main menu.
#pragma once

#include <memory>
#include <vector>

#include "base/print_target.h"
#include "run/run_state.h"

namespace tarvex {

// Loads the file of CurrentList into the store (slots SlotOffset+1..+30),
// item by item, then goes on to the main menu (which returns at once in a
// multi-list run). Any failure while loading shows "NO STOCKS IN LIST" and
// the main menu; what was read before it stays in the store.
void LoadList(RunState& rs);

// LoadList for a run over all three lists (the all-lists printout and
// sort, the F2 form), which carries on after it: a list without a file
// is an empty list (no stocks, one undated period), without a notice; a
// file that is there but does not load shows "NO STOCKS IN LIST" and ends
// in the main menu with an empty list under CurrentList. So the store never
// holds one list's names under another list's number.
void LoadListInRun(RunState& rs);

// The guarded save: asks which list to store into while CurrentList is 0
// (a reply outside 1..3 saves nothing and goes to the main menu), then
// WriteList.
void SaveList(RunState& rs);

// Writes the store to the file of CurrentList through the store's save
// (store/list_save.h), then goes on to the main menu (which returns at once
// in a multi-list run). When another program changed the file since this
// run loaded or saved it, row 24 asks "LIST n WAS CHANGED BY ANOTHER
// PROGRAM - OVERWRITE (Y/N)? " first. What the save kept is told on row 24
// ("BACKUP NOT MADE: ", "THE DAMAGED LIST IS KEPT AS ..."). A failure (N
// at the question too) shows "LIST NOT SAVED: " with the reason on row 24,
// throws RunFailure and leaves the old file as it was; the store keeps its
// changes.
void WriteList(RunState& rs);

// SaveList that returns instead of going on to the main menu: false when
// the reply to the list question named no list (nothing saved).
bool SaveListAndStay(RunState& rs);

// Whether the current list in the store differs from what its file holds
// (compared as the save would write them); with no file, or one that does
// not load, from an empty list.
bool ListHasUnsavedChanges(const RunState& rs);

// The writing part of WriteList, for several lists saved together (a
// ListGroupSave): shows the saving status line and writes the current list
// (slots SlotOffset+1..+30 with StockCount) into `out`, marking the unused
// slots in memory as WriteList does. Ends neither in a save nor in the
// main menu.
void WriteListTo(RunState& rs, PrintTarget& out);

// Lists saved as one unit: each is written into the target Add() gives,
// and Commit() saves them all or none, as WriteList saves one (the
// question, the notices), except that a failure is thrown (RunFailure)
// without "LIST NOT SAVED: ", for the caller to tell.
// Undo takes such a save back as a whole.
class ListGroupSave {
 public:
  explicit ListGroupSave(RunState& rs);
  ~ListGroupSave();
  ListGroupSave(const ListGroupSave&) = delete;
  ListGroupSave& operator=(const ListGroupSave&) = delete;

  PrintTarget& Add(int list);
  void Commit();

 private:
  struct Member {
    int list;
    std::unique_ptr<PrintTarget> text;
  };
  RunState& rs_;
  std::vector<Member> members_;
};

}  // namespace tarvex
