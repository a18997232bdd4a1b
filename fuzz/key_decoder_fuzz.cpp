// Any byte sequence as terminal input, fed to the key decoder at once and
// with the escape delay passing after every byte.
//
// Every key that comes out is a character (never NUL) or NUL and a scan
// code of a key the terminal has; no byte makes more than one key, except
// that an ESC held back is given out with the byte after it; after Flush
// nothing is held back and the decoder reads an F1 and a letter afresh,
// whatever came before. Input without ESC and without bytes above 127
// gives one key per byte, less NULs and the LF of each CR LF.
#include <set>
#include <vector>

#include "fuzz_support.h"
#include "terminal/key_decoder.h"

namespace {

using namespace tarvex;
using namespace tarvex::fuzzing;

bool KnownKey(const Key& key) {
  static const std::set<int> scanCodes = {scan::kShiftTab,
                                          59,
                                          60,
                                          61,
                                          62,
                                          63,
                                          64,
                                          65,
                                          66,
                                          67,
                                          68,
                                          scan::kHome,
                                          scan::kUp,
                                          scan::kPageUp,
                                          scan::kLeft,
                                          scan::kRight,
                                          scan::kEnd,
                                          scan::kDown,
                                          scan::kPageDown,
                                          scan::kInsert,
                                          scan::kDelete};
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0' &&
         scanCodes.count(static_cast<unsigned char>(key[1])) == 1;
}

void CheckKeys(const std::vector<Key>& keys, std::size_t bytesFed) {
  FUZZ_CHECK(keys.size() <= bytesFed);
  for (const Key& key : keys) FUZZ_CHECK(KnownKey(key));
}

// After Flush, an F1 and a letter read as just those two keys.
void CheckFreshStart(KeyDecoder& decoder) {
  FUZZ_CHECK(!decoder.Pending());
  std::vector<Key> keys;
  decoder.Feed("\x1bOPa", keys);
  FUZZ_CHECK(!decoder.Pending());
  FUZZ_CHECK(keys.size() == 2 && keys[0] == kKeyF1 && keys[1] == "a");
}

std::size_t PlainKeyCount(std::string_view bytes) {
  std::size_t count = 0;
  bool afterCr = false;
  for (char c : bytes) {
    if (c != '\0' && !(c == '\n' && afterCr)) ++count;
    afterCr = c == '\r';
  }
  return count;
}

bool IsPlain(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1b || byte >= 0x80) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);

  // All bytes in one read, then the delay.
  {
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.Feed(bytes, keys);
    decoder.Flush(keys);
    CheckKeys(keys, size);
    if (IsPlain(bytes)) FUZZ_CHECK(keys.size() == PlainKeyCount(bytes));
    CheckFreshStart(decoder);
  }

  // A slow link: the delay passes after every byte.
  {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < size; ++i) {
      decoder.Feed(data[i], keys);
      decoder.Flush(keys);
      FUZZ_CHECK(!decoder.Pending());
    }
    CheckKeys(keys, size);
  }
  return 0;
}
