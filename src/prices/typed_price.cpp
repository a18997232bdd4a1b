#include "prices/typed_price.h"

#include "base/conversions.h"
#include "screens/notices.h"
#include "store/price_rule.h"

namespace tarvex {

std::optional<float> TypedPrice(RunState& rs, const std::string& answer, const AnswerPlace& place) {
  const double written = TextValue(answer);
  if (written < 0) return 0.0f;
  if (WithinPriceLimit(written)) {
    const float price = TextToNumber(answer);
    return price > 0 ? price : 0.0f;
  }
  Console& con = rs.con;
  BottomRowNotice(rs, "INVALID PRICE");
  con.MoveCursor(24, 1, false);
  con.PrintText(Blanks(79));
  // The blank before the answer and the answer, wrapped as it was echoed.
  place.PutBackAnswer(con, static_cast<int>(answer.size()) + 1);
  con.MoveCursor(place.Row(con), 1, true);
  return std::nullopt;
}

}  // namespace tarvex
