#include "prices/typed_price.h"

#include <algorithm>

#include "base/conversions.h"
#include "screens/notices.h"
#include "store/price_rule.h"

namespace tarvex {

std::optional<float> TypedPrice(RunState& rs, const std::string& answer, int replyColumn) {
  const double written = TextValue(answer);
  if (written < 0) return 0.0f;
  if (WithinPriceLimit(written)) {
    const float price = TextToNumber(answer);
    return price > 0 ? price : 0.0f;
  }
  Console& con = rs.con;
  const int answerRow = con.CursorRow() - 1;
  BottomRowNotice(rs, "INVALID PRICE");
  con.MoveCursor(24, 1, false);
  con.PrintText(Blanks(79));
  const int width = std::min(static_cast<int>(answer.size()) + 1, 80 - replyColumn);
  con.MoveCursor(answerRow, replyColumn);
  con.PrintText(Blanks(std::max(width, 0)));
  con.MoveCursor(answerRow, 1, true);
  return std::nullopt;
}

}  // namespace tarvex
