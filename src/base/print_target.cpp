/*
 * Builds numbers, patterns and column moves on the target's own PrintText, EndLine and Column.
 */
#include "base/print_target.h"

#include "base/conversions.h"

namespace tarvex {

void PrintTarget::PrintNumber(double x) { PrintText(PlainNumber(x)); }

// For example, 170 becomes 10 while 80 stays; at column n nothing is written.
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

}  // namespace tarvex
