// Any bytes as the printer spool, split into pages as tarvex print splits
// it: in one piece, in pieces whose size the input's first byte picks, and
// read from a file by the spool reader.
//
// All three give the same pages. Every page holds at most 66 lines of at
// most 132 printable bytes (no control byte left), no page ends in blank
// lines, and the last page is not blank; the count of cut lines is the
// same whichever way the bytes came.
#include <fstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "devices/spool_file.h"
#include "devices/spool_pages.h"
#include "fuzz_support.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

void CheckPages(const std::vector<SpoolPage>& pages) {
  for (const SpoolPage& page : pages) {
    FUZZ_CHECK(page.size() <= static_cast<std::size_t>(kLinesPerPage));
    for (const std::string& line : page) {
      FUZZ_CHECK(line.size() <= kMaxSpoolColumns);
      for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);
    }
    if (!page.empty()) FUZZ_CHECK(page.back().find_first_not_of(' ') != std::string::npos);
  }
  if (!pages.empty()) FUZZ_CHECK(!pages.back().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view spool = AsText(data, size);

  SpoolPageSplitter whole;
  std::string_view all = spool;
  std::vector<SpoolPage> pages;
  while (auto page = whole.Take(all)) pages.push_back(*page);
  FUZZ_CHECK(all.empty());
  while (auto page = whole.Finish()) pages.push_back(*page);
  FUZZ_CHECK(!whole.Finish());
  CheckPages(pages);

  const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 16;
  SpoolPageSplitter pieces;
  std::vector<SpoolPage> piecewise;
  for (std::size_t at = 0; at < size; at += chunk) {
    std::string_view part = spool.substr(at, chunk);
    while (auto page = pieces.Take(part)) piecewise.push_back(*page);
  }
  while (auto page = pieces.Finish()) piecewise.push_back(*page);
  FUZZ_CHECK(piecewise == pages);
  FUZZ_CHECK(pieces.CutLines() == whole.CutLines());

  const auto path = WorkDir() / "LPT1.PRN";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(spool.data(), static_cast<std::streamsize>(spool.size()));
    FUZZ_CHECK(out.good());
  }
  SpoolFileReader reader(path);
  std::vector<SpoolPage> read;
  while (auto page = reader.Next()) read.push_back(*page);
  FUZZ_CHECK(read == pages);
  FUZZ_CHECK(reader.CutLines() == whole.CutLines());
  return 0;
}
