#!/usr/bin/env python3
"""The include check on small source trees: each bad include is named, and
a tree whose includes point down passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"
ENTRY_HEADERS = [
    "analysis/buy_sell_reports.h", "analysis/market_indicators.h", "analysis/stock_sort.h",
    "maintenance/edit_menu.h", "maintenance/eps_timeliness.h", "prices/batch_import.h",
    "prices/price_update.h",
    "reports/high_low_last.h", "reports/input_list_form.h", "reports/performance_graph.h",
    "reports/price_history.h",
]


class IncludeCheck(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            base = {h: "" for h in ENTRY_HEADERS}
            base.update({"base/failure.h": "", "console/console.h": "", "devices/printer.h": "",
                         "store/stock_list.h": "", "advice/buy_sell_engine.h": "",
                         "session/run_state.h": "", "app/program.h": "",
                         "terminal/key_decoder.h": "", "reports/graph_scale.h": ""})
            base.update(files)
            for name, text in base.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
            return done.returncode, done.stderr

    def test_includes_that_point_down_pass(self):
        code, err = self.run_check({
            "store/list_file.cpp": '#include "devices/printer.h"\n#include "base/failure.h"\n',
            "advice/buy_sell_engine.cpp": '#include "store/stock_list.h"\n#include "base/failure.h"\n',
            "session/notices.cpp": '#include "advice/buy_sell_engine.h"\n#include "console/console.h"\n',
            "analysis/chart.cpp": '#include "reports/high_low_last.h"\n#include "session/run_state.h"\n',
            "app/main_menu.cpp": '#include "reports/price_history.h"\n',
            "terminal/backend.cpp": '#include "console/console.h"\n#include "base/failure.h"\n',
            "main.cpp": '#include "terminal/key_decoder.h"\n#include "app/program.h"\n',
        })
        self.assertEqual((code, err), (0, ""))

    def test_each_bad_include_is_named(self):
        cases = [
            ("base/text.cpp", "session/run_state.h", "points up a layer"),
            ("store/list.cpp", "session/run_state.h", "points up a layer"),
            ("store/list.cpp", "advice/buy_sell_engine.h", "points up a layer"),
            ("advice/engine.cpp", "session/run_state.h", "points up a layer"),
            ("advice/engine.cpp", "console/console.h", "the advice has no screen"),
            ("session/menu.cpp", "app/program.h", "points up a layer"),
            ("console/screen.cpp", "devices/printer.h", "a layer of the same height"),
            ("analysis/chart.cpp", "reports/graph_scale.h", "another feature, not through its entry header"),
            ("app/loop.cpp", "terminal/key_decoder.h", "only main.cpp includes the terminal"),
            ("terminal/keys.cpp", "session/run_state.h", "the terminal sees only base and console"),
            ("store/list.cpp", "shell/gone.h", "which is no file under src/"),
        ]
        for source, target, why in cases:
            with self.subTest(source=source, target=target):
                code, err = self.run_check({source: f'#include <string>\n#include "{target}"\n'})
                self.assertEqual(code, 1)
                self.assertIn(f"{source}:2:", err)
                self.assertIn(why, err)


if __name__ == "__main__":
    unittest.main()
