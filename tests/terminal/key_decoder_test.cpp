/*
 * Checks how a stream of terminal bytes becomes keys. The decoder keeps its state between calls of
 * Feed, so a sequence may arrive in pieces, and Flush plays the part of the delay after which an
 * unfinished sequence is settled. One table of byte strings is decoded twice, whole and byte by
 * byte, and must give the same keys both ways. The other tests cover the held state itself, typed
 * UTF-8, random input and sequences that do not end.
 */
#include "terminal/key_decoder.h"

#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarvex {
namespace {

using Keys = std::vector<Key>;

Key Scan(int code) { return ScanCodeKey(code); }
// A one-byte key; the cast keeps codes above 127, so Char(130) is a string holding the single byte
// 130.
Key Char(unsigned char c) { return Key(1, static_cast<char>(c)); }

// Keys for a whole byte string fed at once, then flushed.
Keys Decode(const std::string& bytes, bool flush = true) {
  KeyDecoder d;
  Keys out;
  d.Feed(bytes, out);
  // Without the flush, a trailing ESC would stay inside the decoder and be missing from the
  // result.
  if (flush) d.Flush(out);
  return out;
}

// The same, one byte at a time, as a slow link would deliver them.
Keys DecodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  Keys out;
  // The cast keeps bytes above 127 from turning negative where char is signed. Flush comes only
  // after the last byte: a flush in between would split every sequence into its parts.
  for (char b : bytes) d.Feed(static_cast<unsigned char>(b), out);
  d.Flush(out);
  return out;
}

// Renders keys as decimal byte values, since many of them hold NUL or unprintable bytes. The
// brackets keep key boundaries visible: the keys "1" and "~" give "[49 ][126 ]", while one key of
// two bytes has both numbers in a single pair.
std::string Show(const Keys& keys) {
  std::string s;
  for (const Key& k : keys) {
    s += "[";
    for (unsigned char c : k) s += std::to_string(c) + " ";
    s += "]";
  }
  return s;
}

// `bytes` is a std::string so that a case can contain NUL. Such a case must pass its length, as
// std::string("a\0b", 3) does, because a bare literal would end at the NUL.
struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

const std::vector<Case>& Cases() {
  // Built on the first call and shared by both table tests. Some literals are split in two because
  // a hex escape takes in every hex digit that follows: "\x1b" "1" is ESC and a digit, but "\x1b1"
  // would be one escape. The ENTER cases need the decoder to remember a CR: an LF right after it
  // adds no key, while an LF after "\rx" is an ENTER of its own.
  static const std::vector<Case> cases = {
      // Function keys F1 and F2 in every form the common terminals send.
      {"F1 xterm SS3", "\x1bOP", {kKeyF1}},
      {"F2 xterm SS3", "\x1bOQ", {kKeyF2}},
      {"F1 xterm CSI 1 P", "\x1b[1P", {kKeyF1}},
      {"F1 CSI P", "\x1b[P", {kKeyF1}},
      {"F2 xterm CSI 1 Q", "\x1b[1Q", {kKeyF2}},
      {"F1 vt220/rxvt/tmux", "\x1b[11~", {kKeyF1}},
      {"F2 vt220/rxvt/tmux", "\x1b[12~", {kKeyF2}},
      {"F1 Linux console", "\x1b[[A", {kKeyF1}},
      {"F2 Linux console", "\x1b[[B", {kKeyF2}},
      {"F1 shift", "\x1b[1;2P", {kKeyF1}},
      {"F2 control", "\x1b[1;5Q", {kKeyF2}},
      {"F1 vt220 with modifier", "\x1b[11;2~", {kKeyF1}},
      {"F1 SS3 with modifier", "\x1bO2P", {kKeyF1}},
      {"Ctrl-P is F1, Ctrl-F is F2", "\x10\x06", {kKeyF1, kKeyF2}},
      {"Ctrl-P after ESC", "\x1b\x10", {kKeyEscape, kKeyF1}},
      // The other function keys.
      {"F3", "\x1bOR", {Scan(61)}},
      {"F4", "\x1b[14~", {Scan(62)}},
      {"F3 Linux", "\x1b[[C", {Scan(61)}},
      {"F5 Linux", "\x1b[[E", {Scan(63)}},
      {"F5..F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {Scan(63), Scan(64), Scan(65), Scan(66), Scan(67), Scan(68)}},
      // Cursor and editing keys as their PC scan codes.
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {Scan(72), Scan(80), Scan(77), Scan(75)}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {Scan(72), Scan(80), Scan(77), Scan(75)}},
      {"arrow with modifier", "\x1b[1;5C", {Scan(77)}},
      {"Home forms", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {Scan(71), Scan(71), Scan(71), Scan(71)}},
      {"End forms", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {Scan(79), Scan(79), Scan(79), Scan(79)}},
      {"PgUp PgDn Ins Del",
       "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {Scan(73), Scan(81), Scan(82), Scan(83)}},
      {"Shift-Tab", "\x1b[Z", {Scan(15)}},
      {"keypad application keys", "\x1bOM\x1bOp\x1bOy\x1bOn", {kKeyEnter, "0", "9", "."}},
      // Plain keys.
      {"printable", "aZ 1~", {"a", "Z", " ", "1", "~"}},
      {"CR is ENTER", "\r", {kKeyEnter}},
      {"LF is ENTER", "\n", {kKeyEnter}},
      {"CR LF is one ENTER", "\r\n", {kKeyEnter}},
      {"CR CR is two", "\r\r", {kKeyEnter, kKeyEnter}},
      {"LF LF is two", "\n\n", {kKeyEnter, kKeyEnter}},
      {"LF CR is two", "\n\r", {kKeyEnter, kKeyEnter}},
      {"CR x LF is three keys", "\rx\n", {kKeyEnter, "x", kKeyEnter}},
      {"DEL and BS are BACKSPACE", "\x7f\b", {kKeyBackspace, kKeyBackspace}},
      {"TAB", "\t", {"\t"}},
      {"NUL is no key", std::string("a\0b", 3), {"a", "b"}},
      {"other controls as themselves", "\x01\x03", {Char(1), Char(3)}},
      // ESC.
      {"lone ESC after the delay", "\x1b", {kKeyEscape}},
      {"ESC ESC", "\x1b\x1b", {kKeyEscape, kKeyEscape}},
      {"ESC then a letter", "\x1bx", {kKeyEscape, "x"}},
      {"ESC then a digit",
       "\x1b"
       "1",
       {kKeyEscape, "1"}},
      {"ESC then ENTER", "\x1b\r", {kKeyEscape, kKeyEnter}},
      {"ESC then F1", "\x1b\x1bOP", {kKeyEscape, kKeyF1}},
      // Typed UTF-8 as CP437.
      {"e acute", "\xc3\xa9", {Char(130)}},
      {"text with accents",
       "a\xc3\xa9"
       "b\xc2\xbd",
       {"a", Char(130), "b", Char(171)}},
      {"box drawing typed", "\xe2\x95\x94\xe2\x95\x90", {Char(201), Char(205)}},
      {"no CP437 form (euro)", "\xe2\x82\xac", {}},
      {"no CP437 form (emoji)", "\xf0\x9f\x98\x80x", {"x"}},
      {"control glyph does not type a control", "\xe2\x99\xaa", {}},
      // Invalid UTF-8 is dropped; the bytes after it are kept.
      {"stray continuation", "\x80\xbfz", {"z"}},
      {"bytes never in UTF-8", "\xc0\xc1\xf5\xffz", {"z"}},
      {"overlong slash", "\xc0\xafz", {"z"}},
      {"overlong three-byte", "\xe0\x80\xafz", {"z"}},
      {"surrogate", "\xed\xa0\x80z", {"z"}},
      {"above U+10FFFF", "\xf4\x90\x80\x80z", {"z"}},
      {"Latin-1 e acute then a letter",
       "\xe9"
       "a",
       {"a"}},
      {"cut short by ESC sequence", "\xc3\x1bOP", {kKeyF1}},
      {"unfinished at the delay", "\xe2\x95", {}},
      // Unknown sequences are swallowed whole.
      {"F11 F12", "\x1b[23~\x1b[24~x", {"x"}},
      {"unknown tilde", "\x1b[99~x", {"x"}},
      {"device attributes reply", "\x1b[?1;2cx", {"x"}},
      {"SGR mouse", "\x1b[<0;12;5Mx", {"x"}},
      {"X10 mouse and its three bytes", "\x1b[M !!x", {"x"}},
      {"focus in and out", "\x1b[I\x1b[Ox", {"x"}},
      {"bracketed paste markers", "\x1b[200~ab\x1b[201~", {"a", "b"}},
      {"intermediate byte", "\x1b[1 qx", {"x"}},
      {"too many parameters", "\x1b[1;2;3;4;5Ax", {"x"}},
      {"huge parameter", "\x1b[99999999999999~x", {"x"}},
      {"unknown SS3", "\x1bOzx", {"x"}},
      {"unknown Linux function", "\x1b[[Zx", {"x"}},
      {"sequence cut by a control", "\x1b[1\rx", {kKeyEnter, "x"}},
      {"sequence cut by ESC", "\x1b[1\x1b[A", {Scan(72)}},
      {"partial sequence at the delay", "\x1b[1", {}},
      {"partial SS3 at the delay", "\x1bO", {}},
  };
  return cases;
}

TEST(KeyDecoder, TableOfByteSequences) {
  for (const Case& c : Cases()) {
    // EXPECT lets the loop go on after a failure, so one run reports each failing row by its name.
    EXPECT_EQ(Show(Decode(c.bytes)), Show(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, SameKeysWhenBytesComeOneByOne) {
  for (const Case& c : Cases()) {
    // Here every sequence is cut at every possible place. For "\xc3\xa9" the first byte must be
    // held without giving a key, and the second must complete character 130.
    EXPECT_EQ(Show(DecodeByteByByte(c.bytes)), Show(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, HoldsUnfinishedSequencesUntilMoreBytesOrTheDelay) {
  KeyDecoder d;
  Keys out;
  // ESC may be a key or the start of a sequence, so it can't be given out before more bytes or the
  // delay decide.
  d.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.Pending());
  d.Feed("[1", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.Pending());
  // The three pieces join to "\x1b[11~", one of the forms of F1.
  d.Feed("1~", out);
  EXPECT_EQ(Show(out), Show({kKeyF1}));
  EXPECT_FALSE(d.Pending());

  // A lone ESC only comes out at the delay, and only once.
  out.clear();
  d.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  d.Flush(out);
  // The second flush must add nothing; the check below expects exactly one ESC.
  d.Flush(out);
  EXPECT_EQ(Show(out), Show({kKeyEscape}));
  EXPECT_FALSE(d.Pending());

  // An unfinished sequence is dropped at the delay; later bytes are keys.
  out.clear();
  d.Feed("\x1b[1", out);
  d.Flush(out);
  // The same "1~" that completed F1 above now gives two plain keys, because the flush has
  // discarded the "\x1b[1" before it.
  d.Feed("1~", out);
  EXPECT_EQ(Show(out), Show({"1", "~"}));
}

TEST(KeyDecoder, EveryTypableCp437CharacterFromItsUtf8) {
  // Every code 32..126 and 128..255 typed as the UTF-8 of its glyph gives the code.
  std::string bytes;
  Keys expected;
  // Encodes a code point in one, two or three bytes. U+00E9 takes the second branch: 0xe9 >> 6 is
  // 3, giving c3, and the low six bits are 0x29, giving a9. U+2554 takes the third and gives e2 95
  // 94. A four-byte branch isn't needed, as the characters of code page 437 all lie below U+10000.
  auto append = [&](char32_t cp) {
    if (cp < 0x80) {
      bytes += static_cast<char>(cp);
    } else if (cp < 0x800) {
      bytes += static_cast<char>(0xc0 | (cp >> 6));
      bytes += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      bytes += static_cast<char>(0xe0 | (cp >> 12));
      bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      bytes += static_cast<char>(0x80 | (cp & 0x3f));
    }
  };
  for (int code = 32; code < 256; ++code) {
    // The glyph of 127 has no text code, so typing it would give no key to match `expected`.
    if (code == 127) continue;
    append(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    expected.push_back(Char(static_cast<unsigned char>(code)));
  }
  // All characters go in as one string, so a wrong length for one of them would also disturb those
  // after it.
  EXPECT_EQ(Show(Decode(bytes)), Show(expected));
  EXPECT_EQ(Show(DecodeByteByByte(bytes)), Show(expected));
}

TEST(KeyDecoder, AnyBytesNeverCrashNeverStallAndRecover) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 random(437);
  // Bytes biased towards the ones that start and continue sequences.
  const std::string interesting = "\x1b[O;~0123456789PQAB\r\n\x80\xc3\xe2\xf0\xbf?<M";
  for (int round = 0; round < 200; ++round) {
    KeyDecoder d;
    Keys out;
    std::string bytes;
    const int length = static_cast<int>(random() % 2000);
    for (int i = 0; i < length; ++i) {
      // About half of the bytes come from the string above and the rest from the full range 0 to
      // 255. Purely random bytes would seldom form a sequence long enough to reach the deeper
      // states.
      bytes += (random() % 2 == 0) ? interesting[random() % interesting.size()]
                                   : static_cast<char>(random() % 256);
    }
    d.Feed(bytes, out);
    d.Flush(out);
    // At most one key per byte, plus the flushed ESC.
    EXPECT_LE(out.size(), bytes.size() + 1);
    for (const Key& k : out) {
      // A key is either one byte or NUL followed by a second byte. ASSERT is used because the
      // check of k[0] relies on the size.
      ASSERT_FALSE(k.empty());
      ASSERT_LE(k.size(), 2u);
      if (k.size() == 2) {
        ASSERT_EQ(k[0], '\0');
      }
    }
    // After the delay the decoder is ready for ordinary keys again.
    EXPECT_FALSE(d.Pending());
    out.clear();
    // The same decoder goes on being used: a sequence left open by the random bytes would swallow
    // the "a" or spoil the F1 after it.
    d.Feed("a\x1bOP", out);
    EXPECT_EQ(Show(out), Show({"a", kKeyF1})) << "round " << round;
  }
}

TEST(KeyDecoder, EndlessParametersKeepTheStateSmall) {
  KeyDecoder d;
  Keys out;
  // Opens a sequence and then sends 1,048,576 digits and 65,536 semicolons. None of these ends it,
  // so no key may come out yet.
  d.Feed("\x1b[", out);
  const std::string digits(1 << 20, '7');
  d.Feed(digits, out);
  d.Feed(std::string(1 << 16, ';'), out);
  EXPECT_TRUE(out.empty());
  // The "~" ends the sequence, which must be swallowed whole. A number that wrapped round on
  // overflow could land on a known code such as 11, which is F1; only the "x" may appear.
  d.Feed("~x", out);
  EXPECT_EQ(Show(out), Show({"x"}));
  // Checked when the test is compiled, so a decoder object that grows past 64 bytes stops the
  // build.
  static_assert(sizeof(KeyDecoder) <= 64, "the decoder's state is a few integers");
}

}  // namespace
}  // namespace tarvex
