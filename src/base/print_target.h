// A place that takes print items: the screen, the printer or an open text
// file. Each keeps its own current column for TabTo.
#pragma once

#include <string>
#include <string_view>

namespace tarvex {

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  virtual void PrintText(std::string_view text) = 0;
  virtual void EndLine() = 0;
  // Current column, 1-based.
  virtual int Column() const = 0;

  // The plain form of x followed by one blank.
  void PrintNumber(double x);
  // Blanks up to column n; beyond n: ends the line and writes n-1 blanks.
  // n above 80 counts as n-80 (repeatedly), below 1 as 1.
  void TabTo(int n);
  void PrintFormatted(std::string_view pattern, double x);
  // A price in its field of `pattern` (FormatPrice), the field beginning at
  // column n: tabs there first. A whole number wider than the field ends
  // in the field's last column when the columns before the field are
  // blanks (one blank is kept after the item before it), else it begins
  // at n. A target already beyond n writes at its column: a field is
  // never moved to the next line.
  void PrintPrice(int n, std::string_view pattern, double x);
};

// Print items gathered as text in memory, lines ending in CR LF as in a
// file: a list file made before a save begins, or to compare two lists as
// their files would be.
class StringTarget : public PrintTarget {
 public:
  void PrintText(std::string_view text) override {
    bytes.append(text);
    column_ += static_cast<int>(text.size());
  }
  void EndLine() override {
    bytes.append("\r\n");
    column_ = 1;
  }
  int Column() const override { return column_; }
  std::string bytes;

 private:
  int column_ = 1;
};

}  // namespace tarvex
