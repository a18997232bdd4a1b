/*
 * Builds the number, tab and price items on PrintText, EndLine and Column, the three calls a
 * target has to supply.
 */
#include "base/print_target.h"

#include "base/conversions.h"

namespace tarvex {

void PrintTarget::PrintNumber(double x) { PrintText(PlainNumber(x)); }

void PrintTarget::TabTo(int n) {
  while (n > 80) n -= 80;
  if (n < 1) n = 1;
  const int column = Column();
  if (column < n) {
    PrintText(std::string(n - column, ' '));
  } else if (column > n) {
    EndLine();
    PrintText(std::string(n - 1, ' '));
  }
}

void PrintTarget::PrintFormatted(std::string_view pattern, double x) {
  PrintText(FormatPattern(pattern, x));
}

void PrintTarget::PrintPrice(int n, std::string_view pattern, double x) {
  const std::string text = FormatPrice(pattern, x);
  const int over = static_cast<int>(text.size()) - static_cast<int>(pattern.size());
  // The first column that leaves a blank after what the line holds.
  const int firstFree = Column() == 1 ? 1 : Column() + 1;
  int start = n;
  // With a 6-wide pattern at n = 20, an 8-character text starts at 18 and still ends in column 25.
  if (over > 0 && n - over >= firstFree) start = n - over;
  // Called beyond start, TabTo would end the line.
  if (Column() < start) TabTo(start);
  PrintText(text);
}

}  // namespace tarvex
