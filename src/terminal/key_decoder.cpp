#include "terminal/key_decoder.h"

#include "terminal/cp437.h"

namespace tarvex {

Key ScanCodeKey(int scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }

namespace {

bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7e; }
bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }

// Function key n (1..10) as its scan code key.
Key FunctionKey(int n) { return ScanCodeKey(scan::kF1 + n - 1); }

// The VT220 / rxvt / tmux "ESC [ n ~" keys.
std::optional<Key> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return ScanCodeKey(scan::kHome);
    case 2: return ScanCodeKey(scan::kInsert);
    case 3: return ScanCodeKey(scan::kDelete);
    case 4:
    case 8: return ScanCodeKey(scan::kEnd);
    case 5: return ScanCodeKey(scan::kPageUp);
    case 6: return ScanCodeKey(scan::kPageDown);
    case 11: return FunctionKey(1);
    case 12: return FunctionKey(2);
    case 13: return FunctionKey(3);
    case 14: return FunctionKey(4);
    case 15: return FunctionKey(5);
    case 17: return FunctionKey(6);
    case 18: return FunctionKey(7);
    case 19: return FunctionKey(8);
    case 20: return FunctionKey(9);
    case 21: return FunctionKey(10);
    default: return std::nullopt;
  }
}

// The final byte of "ESC [ ... X" and "ESC O X" cursor and function keys.
std::optional<Key> LetterKey(unsigned char final) {
  switch (final) {
    case 'A': return ScanCodeKey(scan::kUp);
    case 'B': return ScanCodeKey(scan::kDown);
    case 'C': return ScanCodeKey(scan::kRight);
    case 'D': return ScanCodeKey(scan::kLeft);
    case 'H': return ScanCodeKey(scan::kHome);
    case 'F': return ScanCodeKey(scan::kEnd);
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    default: return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<Key>& out) {
  for (char b : bytes) Feed(static_cast<unsigned char>(b), out);
}

void KeyDecoder::StartSequence(State state) {
  state_ = state;
  params_ = {};
  paramCount_ = 0;
  unusual_ = false;
  empty_ = true;
}

void KeyDecoder::Feed(unsigned char byte, std::vector<Key>& out) {
  const bool afterCr = afterCr_;
  afterCr_ = false;
  switch (state_) {
    case State::Ground:
      if (byte == '\n' && afterCr) return;  // CR LF is one ENTER
      Ground(byte, out);
      return;

    case State::Escape:
      if (byte == '[') {
        StartSequence(State::Csi);
      } else if (byte == 'O') {
        StartSequence(State::Ss3);
      } else if (byte == 0x1b) {
        out.push_back(kKeyEscape);  // ESC ESC: the first was the key itself
      } else {
        // ESC and then an ordinary byte: the ESC key, then that byte's key.
        out.push_back(kKeyEscape);
        state_ = State::Ground;
        Ground(byte, out);
      }
      return;

    case State::Csi:
      if (byte == '[' && empty_) {
        state_ = State::LinuxFunction;
        return;
      }
      [[fallthrough]];
    case State::Ss3:
      if (IsParameterOrIntermediate(byte)) {
        Parameter(byte);
        return;
      }
      if (IsFinal(byte)) {
        const State was = state_;
        state_ = State::Ground;
        if (was == State::Csi) {
          CsiFinal(byte, out);
        } else {
          Ss3Final(byte, out);
        }
        return;
      }
      // A control or non-ASCII byte cuts the sequence short: it is dropped
      // and the byte is taken afresh.
      state_ = State::Ground;
      Ground(byte, out);
      return;

    case State::LinuxFunction:
      // Linux console: ESC [ [ A .. ESC [ [ E are F1..F5.
      if (byte >= 'A' && byte <= 'E') {
        state_ = State::Ground;
        out.push_back(FunctionKey(byte - 'A' + 1));
      } else if (IsFinal(byte)) {
        state_ = State::Ground;
      } else if (!IsParameterOrIntermediate(byte)) {
        state_ = State::Ground;
        Ground(byte, out);
      }
      return;

    case State::MouseBytes:
      // X10 mouse report: three raw bytes follow ESC [ M.
      if (--mouseLeft_ <= 0) state_ = State::Ground;
      return;

    case State::Utf8: Utf8Byte(byte, out); return;
  }
}

void KeyDecoder::Ground(unsigned char byte, std::vector<Key>& out) {
  if (byte == 0x1b) {
    state_ = State::Escape;
  } else if (byte == '\r') {
    out.push_back(kKeyEnter);
    afterCr_ = true;
  } else if (byte == '\n') {
    out.push_back(kKeyEnter);
  } else if (byte == 8 || byte == 127) {
    out.push_back(kKeyBackspace);
  } else if (byte == kFormFeedControl) {
    out.push_back(kKeyF1);
  } else if (byte == kInputFormControl) {
    out.push_back(kKeyF2);
  } else if (byte == 0) {
    // NUL (Ctrl-Space) has no key of its own; a lone 0 would read as a
    // scan-code prefix.
  } else if (byte < 0x80) {
    out.push_back(Key(1, static_cast<char>(byte)));
  } else if (byte >= 0xc2 && byte <= 0xdf) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x1f;
    utf8Left_ = utf8Length_ = 1;
  } else if (byte >= 0xe0 && byte <= 0xef) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x0f;
    utf8Left_ = utf8Length_ = 2;
  } else if (byte >= 0xf0 && byte <= 0xf4) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x07;
    utf8Left_ = utf8Length_ = 3;
  }
  // Any other byte (a stray continuation byte, C0, C1, F5..FF) is not UTF-8.
}

void KeyDecoder::Parameter(unsigned char byte) {
  empty_ = false;
  if (byte >= '0' && byte <= '9') {
    if (paramCount_ == 0) paramCount_ = 1;
    if (paramCount_ <= kMaxParams) {
      int& p = params_[paramCount_ - 1];
      p = p * 10 + (byte - '0');
      if (p > kMaxParamValue) p = kMaxParamValue;
    }
  } else if (byte == ';') {
    if (paramCount_ == 0) paramCount_ = 1;
    if (paramCount_ < kMaxParams) {
      ++paramCount_;
    } else {
      unusual_ = true;
      paramCount_ = kMaxParams + 1;
    }
  } else {
    // ':' '<' '=' '>' '?' and the intermediates 0x20..0x2f: no key of ours.
    unusual_ = true;
  }
}

void KeyDecoder::CsiFinal(unsigned char final, std::vector<Key>& out) {
  if (unusual_) return;
  if (final == 'M' && paramCount_ == 0) {
    state_ = State::MouseBytes;
    mouseLeft_ = 3;
    return;
  }
  std::optional<Key> key;
  if (final == '~') {
    if (paramCount_ > 0) key = TildeKey(params_[0]);
  } else if (final == 'Z') {
    key = ScanCodeKey(scan::kShiftTab);
  } else {
    // Modifiers (ESC [ 1 ; 2 P) give the plain key.
    key = LetterKey(final);
  }
  if (key) out.push_back(*key);
}

void KeyDecoder::Ss3Final(unsigned char final, std::vector<Key>& out) {
  if (unusual_) return;
  if (final == 'M') {
    out.push_back(kKeyEnter);  // keypad ENTER
  } else if (final >= 'p' && final <= 'y') {
    out.push_back(Key(1, static_cast<char>('0' + (final - 'p'))));  // keypad digits
  } else if (final >= 'j' && final <= 'o') {
    static constexpr char kKeypad[] = "*+,-./";
    out.push_back(Key(1, kKeypad[final - 'j']));
  } else if (final == 'X') {
    out.push_back("=");
  } else if (auto key = LetterKey(final)) {
    out.push_back(*key);
  }
}

void KeyDecoder::Utf8Byte(unsigned char byte, std::vector<Key>& out) {
  if ((byte & 0xc0) != 0x80) {
    // The character is cut short: drop it, take the byte afresh.
    state_ = State::Ground;
    Ground(byte, out);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3f);
  if (--utf8Left_ > 0) return;
  state_ = State::Ground;
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const bool valid = codePoint_ >= kSmallest[utf8Length_] && codePoint_ <= 0x10ffff &&
                     !(codePoint_ >= 0xd800 && codePoint_ <= 0xdfff);
  if (!valid) return;
  if (auto code = UnicodeToCp437(codePoint_)) out.push_back(Key(1, static_cast<char>(*code)));
}

void KeyDecoder::Flush(std::vector<Key>& out) {
  if (state_ == State::Escape) out.push_back(kKeyEscape);
  state_ = State::Ground;
}

}  // namespace tarvex
