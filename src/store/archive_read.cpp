// PriceArchiveReader: the archive's weeks, stocks and readings as they are.
#include "store/archive_dates.h"
#include "store/archive_db.h"
#include "store/price_archive.h"

namespace tarvex {

// Opens in read mode, so constructing a reader throws ArchiveUnavailable when the archive is
// missing or holds no tables yet.
struct PriceArchiveReader::Db {
  explicit Db(const std::filesystem::path& dir) : db(ArchivePath(dir), ArchiveDb::Mode::kRead) {}
  ArchiveDb db;
};

std::filesystem::path ArchivePath(const std::filesystem::path& dir) {
  return dir / kArchiveFileName;
}

PriceArchiveReader::PriceArchiveReader(const std::filesystem::path& dir)
    : db_(std::make_unique<Db>(dir)) {}

// The destructor and the moves are defined here because deleting a Db needs its complete type.
PriceArchiveReader::~PriceArchiveReader() = default;
PriceArchiveReader::PriceArchiveReader(PriceArchiveReader&&) noexcept = default;
PriceArchiveReader& PriceArchiveReader::operator=(PriceArchiveReader&&) noexcept = default;

std::vector<ArchivedStock> PriceArchiveReader::Stocks(std::optional<int> list) const {
  // The name and list of each stock's newest week, beside its counts.
  Statement q(db_->db,
              "SELECT w.stock, w.name, w.list, s.weeks, s.first, s.last"
              " FROM (SELECT stock, count(*) AS weeks, min(date) AS first, max(date) AS last"
              "       FROM weekly_price GROUP BY stock) AS s"
              " JOIN weekly_price AS w ON w.stock = s.stock AND w.date = s.last"
              " WHERE ?1 = 0 OR w.list = ?1 ORDER BY w.stock");
  // 0 stands for no filter, as the schema limits lists to 1 to 3. The filter looks at the newest
  // week alone: a stock that moved from list 1 to list 2 is found under 2, and its count still
  // includes the weeks from list 1.
  q.Bind(1, static_cast<std::int64_t>(list.value_or(0)));
  std::vector<ArchivedStock> found;
  while (q.Step()) {
    ArchivedStock s;
    s.stock = q.Text(0);
    s.name = q.Text(1);
    s.list = static_cast<int>(q.Int(2));
    s.weeks = static_cast<int>(q.Int(3));
    s.firstDay = DayOfArchiveDate(q.Text(4));
    s.lastDay = DayOfArchiveDate(q.Text(5));
    found.push_back(std::move(s));
  }
  return found;
}

std::vector<ArchivedWeek> PriceArchiveReader::Weeks(std::string_view stock, std::int32_t fromDay,
                                                    std::int32_t toDay) const {
  Statement q(db_->db,
              "SELECT date, price, name, list, source FROM weekly_price"
              " WHERE stock = ?1 AND date BETWEEN ?2 AND ?3 ORDER BY date");
  // Both bounds are inclusive. They are bound as ISO text, whose text order is date order, so
  // BETWEEN works on the stored column directly.
  q.Bind(1, stock).Bind(2, ArchiveDay(fromDay)).Bind(3, ArchiveDay(toDay));
  std::vector<ArchivedWeek> found;
  while (q.Step()) {
    ArchivedWeek w;
    w.day = DayOfArchiveDate(q.Text(0));
    // The stored form is 0 for a day outside the date window; day still holds the full date then.
    w.date = StoredDateOfDay(w.day);
    w.price = static_cast<float>(q.Real(1));
    w.name = q.Text(2);
    w.list = static_cast<int>(q.Int(3));
    // A source name that SourceNamed does not know is read as kList, so the week is still
    // returned.
    w.source = SourceNamed(q.Text(4)).value_or(PriceSource::kList);
    found.push_back(std::move(w));
  }
  return found;
}

// Works as Weeks does, with the same inclusive bounds and ascending order, on the indicator table,
// which has one reading per date.
std::vector<ArchivedReading> PriceArchiveReader::Readings(std::int32_t fromDay,
                                                          std::int32_t toDay) const {
  Statement q(db_->db,
              "SELECT date, reading FROM indicator_reading"
              " WHERE date BETWEEN ?1 AND ?2 ORDER BY date");
  q.Bind(1, ArchiveDay(fromDay)).Bind(2, ArchiveDay(toDay));
  std::vector<ArchivedReading> found;
  while (q.Step()) {
    ArchivedReading r;
    r.day = DayOfArchiveDate(q.Text(0));
    r.date = StoredDateOfDay(r.day);
    r.reading = static_cast<float>(q.Real(1));
    found.push_back(r);
  }
  return found;
}

}  // namespace tarvex
