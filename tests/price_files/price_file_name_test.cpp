// Price file names: the name built from the drive prompt's path, and the
// look-up that ignores the case of letters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/failure.h"
#include "price_files/price_file_name.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

TEST(PriceFileName, PathAndTickerWithSlashes) {
  EXPECT_EQ(PriceFileName("", "CHPS"), "CHPS.DAT");
  // A:\PRICES\ gives the path \PRICES\, from the root.
  EXPECT_EQ(PriceFileName("\\PRICES\\", "CHPS"), "/PRICES/CHPS.DAT");
  // Without the final backslash the path runs into the ticker.
  EXPECT_EQ(PriceFileName("\\PRICES", "CHPS"), "/PRICESCHPS.DAT");
  EXPECT_EQ(PriceFileName("PRICES\\WEEKLY\\", "IBM"), "PRICES/WEEKLY/IBM.DAT");
}

class FindWithoutCaseTest : public ::testing::Test {
 protected:
  void Touch(const std::filesystem::path& p) { std::ofstream(dir / p) << "x"; }
  Session s;
  std::filesystem::path& dir = s.dir;
};

TEST_F(FindWithoutCaseTest, EveryPartMatchesWhateverItsCase) {
  std::filesystem::create_directories(dir / "prices" / "Weekly");
  Touch("prices/Weekly/chps.dat");
  Touch("Ibm.Dat");
  EXPECT_EQ(FindWithoutCase(dir, "PRICES/WEEKLY/CHPS.DAT"), dir / "prices/Weekly/chps.dat");
  EXPECT_EQ(FindWithoutCase(dir, "IBM.DAT"), dir / "Ibm.Dat");
  EXPECT_EQ(FindWithoutCase(dir, "ibm.dat"), dir / "Ibm.Dat");
  EXPECT_EQ(FindWithoutCase(dir, "prices//weekly/./chps.dat"), dir / "prices/Weekly/./chps.dat");
  EXPECT_EQ(FindWithoutCase(dir, "ACME.DAT"), std::nullopt);
  EXPECT_EQ(FindWithoutCase(dir, "NONE/CHPS.DAT"), std::nullopt);
  // A file is no directory to look in.
  EXPECT_EQ(FindWithoutCase(dir, "IBM.DAT/X.DAT"), std::nullopt);
}

TEST_F(FindWithoutCaseTest, ExactMatchFirstThenTheFirstInByteOrder) {
  Touch("chps.dat");
  Touch("Chps.Dat");
  EXPECT_EQ(FindWithoutCase(dir, "chps.dat"), dir / "chps.dat");
  EXPECT_EQ(FindWithoutCase(dir, "CHPS.DAT"), dir / "Chps.Dat");
}

TEST_F(FindWithoutCaseTest, AbsoluteNamesStartAtTheRoot) {
  Touch("CHPS.DAT");
  std::string absolute = (dir / "chps.dat").string();
  EXPECT_EQ(FindWithoutCase("/nonexistent-working-dir", absolute), dir / "CHPS.DAT");
}

TEST_F(FindWithoutCaseTest, LocateFailsForNamesWithoutTickerAndMissingFiles) {
  Touch("CHPS.DAT");
  Touch(".DAT");
  EXPECT_EQ(LocatePriceFile(dir, "", "ChipsTec-chps(O)"), dir / "CHPS.DAT");
  EXPECT_THROW(LocatePriceFile(dir, "", "Foo-(N)"), RunFailure);    // would be ".DAT"
  EXPECT_THROW(LocatePriceFile(dir, "", "Apple Inc"), RunFailure);  // would be "Apple Inc.DAT"
  EXPECT_THROW(LocatePriceFile(dir, "", "IBM(N)"), RunFailure);
  EXPECT_THROW(LocatePriceFile(dir, "\\PRICES\\", "ChipsTec-CHPS(O)"), RunFailure);
  // A zero byte would cut the name short and find CHPS.DAT.
  EXPECT_THROW(LocatePriceFile(dir, "", std::string("X-CHPS.DAT\0(N)", 14)), RunFailure);
}

}  // namespace
}  // namespace tarvex
