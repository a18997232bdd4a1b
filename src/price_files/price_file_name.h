// Where a stock's downloaded price file lies: the ticker taken from the
// stock's name, and the file's place on this system.
//
// The file was named drive ":" path ticker ".DAT" on the systems the files
// come from. Here the drive letter is not used, backslashes in the path
// become slashes, a relative path starts at the directory the caller
// gives, and every part of the name is matched without regard to the case
// of letters (CHPS.DAT also finds chps.dat or Chps.Dat).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/stock_ticker.h"

namespace tarvex {

// Whether a price file is a CSV file (by its extension, in any case).
bool IsCsvFile(const std::filesystem::path& file);

// The file's name relative to the working directory, or absolute when the
// path begins with a backslash: path and ticker with slashes for
// backslashes, then ".DAT". "\PRICES\" and CHPS give "/PRICES/CHPS.DAT";
// "PRICES" and CHPS give "PRICESCHPS.DAT".
std::string PriceFileName(std::string_view path, std::string_view ticker,
                          std::string_view extension = ".DAT");

// Where the answer to the drive prompt points. The old form is a drive
// letter, ":" and a path joined to the ticker as typed ("C:\PRICES\"); an
// empty answer is "C", one character is a drive letter alone. Any other
// answer is a folder of this system ("~/prices", "/home/me/prices/",
// "prices"): "~" stands for `home`, and a final slash is added when it
// has none.
struct ImportPlace {
  std::string drive;
  std::string path;
};
ImportPlace ImportPlaceOf(std::string_view answer, std::string_view home);

// Looks `name` up under `dir` (or from the root when it begins with "/"),
// each part matched without regard to the case of ASCII letters. An exact
// match comes first; among several others, the first in byte order. No
// value when some part is not there or a directory cannot be read.
std::optional<std::filesystem::path> FindWithoutCase(const std::filesystem::path& dir,
                                                     std::string_view name);

// The price file of the stock named `stockName`, for the path typed at the
// drive prompt: its ".DAT" file, or when there is none its ".CSV" file.
// Throws RunFailure when the name gives no ticker (store/stock_ticker.h) or
// when neither file is found.
std::filesystem::path LocatePriceFile(const std::filesystem::path& dir, std::string_view path,
                                      std::string_view stockName);

}  // namespace tarvex
