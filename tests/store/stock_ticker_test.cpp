// The ticker of a stock name: the old form with the exchange letter in
// brackets, the plain forms people type, and the names that give none.
#include <gtest/gtest.h>

#include "store/stock_ticker.h"

namespace tarvex {
namespace {

TEST(TickerOf, TheExchangeFormTheTextAfterTheDashOrTheWholeName) {
  struct Case {
    const char* name;
    std::optional<std::string> ticker;
  };
  const Case cases[] = {
      // Ending in "(X)": the part after the first dash without those three.
      {"ChipsTec-CHPS(O)", "CHPS"},
      {"IBM(N)", "IBM"},
      {"A-B-CDE(N)", "B-CDE"},  // the first dash counts
      {"Berkshire-BRK.B(N)", "BRK.B"},
      {"Foo-(N)", std::nullopt},  // nothing before the brackets
      {"(N)", std::nullopt},
      {"-XYZ", "XYZ"},
      {"X(-)", std::nullopt},       // the dash is inside the brackets
      {"Big Co(N)", std::nullopt},  // a blank in the ticker
      {"Chips-CHPS (O)", std::nullopt},
      // Other names: the text after the first dash, or the whole name, trimmed.
      {"Apple-AAPL", "AAPL"},
      {"AAPL", "AAPL"},
      {"Apple - AAPL ", "AAPL"},
      {" AAPL", "AAPL"},
      {"Foo-AB", "AB"},
      {"AB", "AB"},
      {"A", "A"},
      {"Siemens-SIE.DE", "SIE.DE"},
      {"Apple-AAPL(US)", "AAPL(US)"},  // four characters in brackets are not an exchange letter
      {"Royal-RDS-A", "RDS-A"},
      {"", std::nullopt},
      {"Apple-", std::nullopt},
      {"Apple-  ", std::nullopt},
      {"Apple Inc", std::nullopt},  // a blank inside
      {"Apple-AA PL", std::nullopt},
      {"Apple-../AAPL", std::nullopt},  // a "/" would name another folder
      {"a/b", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TickerOf(c.name), c.ticker) << '"' << c.name << '"';
}

}  // namespace
}  // namespace tarvex
