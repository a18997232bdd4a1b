// A stock's weekly prices as a line chart image (PNG, SVG or PDF): the
// dates along the bottom, the price scale at the left, the line through
// the priced periods, and the buy and sell levels as dashed lines. A chart
// over time (the archive's weeks) places its prices by date and, over two
// years or more, marks the years along the bottom.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvex {

struct StockChart {
  std::string title;               // UTF-8
  std::vector<std::string> dates;  // a label per period, oldest first
  std::vector<double> prices;      // a price per period; 0 is none
  // The calendar day (YYYYMMDD) of each price, ascending, for a chart over
  // time; empty: the prices are placed evenly, a period each.
  std::vector<std::int32_t> days;
  std::optional<double> buyLevel;
  std::optional<double> sellLevel;
};

enum class ImageKind { Png, Svg, Pdf };

// The kind named by a file's extension (.png, .svg, .pdf, any case).
std::optional<ImageKind> ImageKindOf(const std::filesystem::path& path);

constexpr int kChartWidth = 800;
constexpr int kChartHeight = 500;
// A chart over time marks years instead of dates from this span on.
constexpr int kYearAxisDays = 730;
// and breaks its line where two prices lie further apart than this.
constexpr int kLongestGapDays = 35;

// Writes the charts to `path`, one page each (PNG and SVG hold one chart),
// as an OutputFile: a file that cannot be written throws FileFailure with
// the system's reason and an old file stays as it was.
void WriteChartImage(const std::vector<StockChart>& charts, const std::filesystem::path& path,
                     ImageKind kind);

}  // namespace tarvex
