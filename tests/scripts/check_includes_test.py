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
    "maintenance/edit_menu.h", "maintenance/eps_timeliness.h", "prices/price_update.h",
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
                         "price_files/price_file.h": "", "run/run_state.h": "",
                         "screens/notices.h": "", "session/list_load_save.h": "",
                         "commands/commands.h": "", "app/program.h": "",
                         "reports/stock_chart_image.h": "", "terminal/key_decoder.h": "",
                         "reports/graph_scale.h": ""})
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
            "price_files/batch_import.cpp": '#include "advice/buy_sell_engine.h"\n#include "devices/printer.h"\n',
            "run/run_state.cpp": '#include "console/console.h"\n#include "store/stock_list.h"\n',
            "screens/menu_screen.cpp": '#include "run/run_state.h"\n#include "price_files/price_file.h"\n',
            "session/list_load_save.cpp": '#include "screens/notices.h"\n',
            "analysis/chart.cpp": '#include "reports/high_low_last.h"\n#include "session/list_load_save.h"\n',
            "prices/price_import.cpp": '#include "price_files/price_file.h"\n',
            "commands/chart_command.cpp": '#include "reports/stock_chart_image.h"\n'
                                          '#include "price_files/price_file.h"\n#include "commands/commands.h"\n',
            "app/main_menu.cpp": '#include "reports/price_history.h"\n',
            "terminal/backend.cpp": '#include "console/console.h"\n#include "base/failure.h"\n',
            "main.cpp": '#include "terminal/key_decoder.h"\n#include "app/program.h"\n'
                        '#include "commands/commands.h"\n',
        })
        self.assertEqual((code, err), (0, ""))

    def test_each_bad_include_is_named(self):
        cases = [
            ("base/text.cpp", "run/run_state.h", "points up a layer"),
            ("store/list.cpp", "run/run_state.h", "points up a layer"),
            ("store/list.cpp", "advice/buy_sell_engine.h", "points up a layer"),
            ("store/list.cpp", "price_files/price_file.h", "points up a layer"),
            ("advice/engine.cpp", "run/run_state.h", "the advice has no screen"),
            ("advice/engine.cpp", "console/console.h", "the advice has no screen"),
            ("price_files/batch_import.cpp", "run/run_state.h", "the price files have no screen"),
            ("price_files/batch_import.cpp", "screens/notices.h", "the price files have no screen"),
            ("price_files/batch_import.cpp", "reports/price_history.h",
             "a feature's screens, not one of its pure calculators"),
            ("run/run_state.cpp", "screens/notices.h", "points up a layer"),
            ("screens/notices.cpp", "session/list_load_save.h", "points up a layer"),
            ("session/menu.cpp", "app/program.h", "points up a layer"),
            ("commands/undo_command.cpp", "session/list_load_save.h", "the commands have no screen"),
            ("commands/undo_command.cpp", "console/console.h", "the commands have no screen"),
            ("commands/chart_command.cpp", "reports/price_history.h",
             "a feature's screens, not one of its pure calculators"),
            ("app/main_menu.cpp", "commands/commands.h", "a layer of the same height"),
            ("console/screen.cpp", "devices/printer.h", "a layer of the same height"),
            ("analysis/chart.cpp", "reports/graph_scale.h", "another feature, not through its entry header"),
            ("app/loop.cpp", "terminal/key_decoder.h", "only main.cpp includes the terminal"),
            ("terminal/keys.cpp", "run/run_state.h", "the terminal sees only base and console"),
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
