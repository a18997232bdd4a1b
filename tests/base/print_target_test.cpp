// A price placed in its field of a line: it ends in the field's last
// column, takes the blank column before the field when it is one wider,
// and never moves the line on.
#include "base/print_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvex {
namespace {

struct PlacedCase {
  std::string before;  // what the line holds before the field
  int column;          // the field's first column
  const char* pattern;
  double price;
  std::string line;
};

TEST(PrintPrice, EndsInTheFieldsLastColumn) {
  const std::vector<PlacedCase> cases = {
      {"AB", 13, "###.##", 12.5, "AB           12.50"},
      {"AB", 13, "###.##", 4766.18, "AB            4766"},
      // One wider than the field: it begins in the blank column before it.
      {"AB", 13, "###.##", 999999.99, "AB         1000000"},
      {"", 2, "###.##", 999999.99, "1000000"},
      {"X", 5, "S$###.##", 1732050.75, "X  S$1732051"},
      // No blank column before the field: it begins in the field.
      {"ABCDEFGHIJK", 13, "###.##", 999999.99, "ABCDEFGHIJK 1000000"},
      {"ABCDEFGHIJKL", 13, "###.##", 999999.99, "ABCDEFGHIJKL1000000"},
      // A line already beyond the field goes on, on the same line.
      {"ABCDEFGHIJKLMN", 13, "###.##", 12.5, "ABCDEFGHIJKLMN 12.50"},
  };
  for (const PlacedCase& c : cases) {
    StringTarget out;
    out.PrintText(c.before);
    out.PrintPrice(c.column, c.pattern, c.price);
    EXPECT_EQ(out.bytes, c.line) << "after '" << c.before << "' at column " << c.column;
    EXPECT_EQ(out.Column(), static_cast<int>(c.line.size()) + 1);
  }
}

}  // namespace
}  // namespace tarvex
