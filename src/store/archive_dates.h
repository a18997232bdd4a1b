// The archive's dates: ISO text (YYYY-MM-DD), so that they sort and compare
// as text in SQL and read plainly in the sqlite3 shell.
#pragma once

#include <cstdint>
#include <string>

namespace tarvex {

// YYYY-MM-DD of a real stored date (YYMMDD).
std::string ArchiveDate(float stored);
// YYYY-MM-DD of a calendar day YYYYMMDD.
std::string ArchiveDay(std::int32_t day);
// The calendar day YYYYMMDD of an archive date; 0 for text that is none.
std::int32_t DayOfArchiveDate(const std::string& text);
// The stored date YYMMDD of a calendar day YYYYMMDD within the date window;
// 0 outside it.
float StoredDateOfDay(std::int32_t day);

}  // namespace tarvex
