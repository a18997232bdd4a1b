// A stock's weekly prices as a line chart image (PNG, SVG or PDF): the
// dates along the bottom, the price scale at the left, the line through
// the priced periods, and the buy and sell levels as dashed lines.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvex {

struct StockChart {
  std::string title;               // UTF-8
  std::vector<std::string> dates;  // a label per period, oldest first
  std::vector<double> prices;      // a price per period; 0 is none
  std::optional<double> buyLevel;
  std::optional<double> sellLevel;
};

enum class ImageKind { Png, Svg, Pdf };

// The kind named by a file's extension (.png, .svg, .pdf, any case).
std::optional<ImageKind> ImageKindOf(const std::filesystem::path& path);

constexpr int kChartWidth = 800;
constexpr int kChartHeight = 500;

// Writes the charts to `path`, one page each (PNG and SVG hold one chart),
// as an OutputFile: a file that cannot be written throws FileFailure with
// the system's reason and an old file stays as it was.
void WriteChartImage(const std::vector<StockChart>& charts, const std::filesystem::path& path,
                     ImageKind kind);

}  // namespace tarvex
