#!/usr/bin/env python3
"""The format check on small source trees: a file laid out otherwise than
.clang-format says is named with the command that rewrites it, --fix
rewrites it (once: a second run changes nothing), and without clang-format
14 the check is skipped with a message."""
import os
import pathlib
import shutil
import stat
import subprocess
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
CHECK = REPO / "scripts" / "check_format.sh"


def has_clang_format_14():
    for tool in ("clang-format-14", "clang-format"):
        if shutil.which(tool):
            out = subprocess.run([tool, "--version"], capture_output=True, text=True).stdout
            return "clang-format version 14." in out
    return False


GOOD = ('#include "base/good.h"\n\n#include <string>\n\nnamespace tarvex {\n\n'
        'int Twice(int x) { return 2 * x; }\n\n}  // namespace tarvex\n')
BAD = '#include <vector>\n#include <string>\n\nnamespace tarvex {\nint  Half( int x ){\nreturn x/2;}\n}\n'
FIXED = ('#include <string>\n#include <vector>\n\nnamespace tarvex {\n'
         'int Half(int x) { return x / 2; }\n}  // namespace tarvex\n')


class FormatCheck(unittest.TestCase):
    def make_tree(self, git=False):
        root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        shutil.copy(REPO / ".clang-format", root / ".clang-format")
        self.write(root, {"src/base/good.cpp": GOOD, "tests/base/bad_test.cpp": BAD,
                          "notes/other.cpp": BAD})
        if git:
            # Only tracked files count: one added later is left alone.
            for args in (["init", "-q"], ["add", "."]):
                subprocess.run(["git", "-C", str(root), *args], check=True, capture_output=True)
            self.write(root, {"src/base/untracked.cpp": BAD})
        return root

    @staticmethod
    def write(root, files):
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)

    @staticmethod
    def run_check(root, *args, tool=None):
        env = dict(os.environ)
        if tool:
            env["TARVEX_CLANG_FORMAT"] = tool
        done = subprocess.run(["sh", str(CHECK), *args, str(root)], capture_output=True,
                              text=True, env=env)
        return done.returncode, done.stderr

    @unittest.skipUnless(has_clang_format_14(), "clang-format 14 is not installed")
    def test_a_file_laid_out_otherwise_is_named_and_fixed(self):
        for git in (False, True):
            with self.subTest(git=git):
                root = self.make_tree(git)
                code, err = self.run_check(root)
                self.assertEqual(code, 1, err)
                self.assertIn("  tests/base/bad_test.cpp\n", err)
                self.assertNotIn("good.cpp", err)
                self.assertNotIn("untracked.cpp", err)
                # Outside src/, tests/, fuzz/ and bench/ only in a git checkout.
                self.assertEqual("  notes/other.cpp\n" in err, git)
                self.assertIn(f"to rewrite them: {CHECK} --fix {root}\n", err)

                self.assertEqual(self.run_check(root, "--fix"), (0, ""))
                self.assertEqual((root / "tests/base/bad_test.cpp").read_text(), FIXED)
                self.assertEqual((root / "src/base/good.cpp").read_text(), GOOD)
                self.assertEqual(self.run_check(root), (0, ""))
                self.assertEqual(self.run_check(root, "--fix"), (0, ""))
                self.assertEqual((root / "tests/base/bad_test.cpp").read_text(), FIXED)

    def test_skipped_without_clang_format_14(self):
        root = self.make_tree()
        other = root / "clang-format-17"
        other.write_text("#!/bin/sh\necho 'Debian clang-format version 17.0.6'\n")
        other.chmod(other.stat().st_mode | stat.S_IXUSR)
        cases = [
            (str(root / "none" / "clang-format"), "clang-format is not installed"),
            (str(other), "is version 17"),
        ]
        for tool, why in cases:
            with self.subTest(tool=tool):
                code, err = self.run_check(root, tool=tool)
                self.assertEqual(code, 0)
                self.assertIn(why, err)
                self.assertIn("the format check is skipped", err)
                # Rewriting without clang-format 14 fails instead, and leaves the files.
                code, err = self.run_check(root, "--fix", tool=tool)
                self.assertEqual(code, 1)
                self.assertIn(why, err)
                self.assertEqual((root / "tests/base/bad_test.cpp").read_text(), BAD)


if __name__ == "__main__":
    unittest.main()
