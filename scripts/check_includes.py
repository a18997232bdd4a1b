#!/usr/bin/env python3
"""Reads every #include "..." under src/ and fails on one that points up a
layer, across two layers of one height, or into another feature other than
through that feature's entry header.

    base < {console, devices} < store < advice < {price_files, run}
         < {screens, backtest} < session < features < {commands, app} < main.cpp

The advice, the price files and the commands have no screen: they see
none of console, run, screens and session, and of the features only their
pure calculators. The terminal sees only console and base, and only
main.cpp includes it.
Usage: check_includes.py [source root]   (default: the src/ beside scripts/)
"""
import pathlib
import re
import sys

# Height of each layer; a folder may include its own files and any folder
# of a lower height.
HEIGHT = {
    "base": 0,
    "console": 1,
    "devices": 1,
    "store": 2,
    "advice": 3,
    "price_files": 4,
    "run": 4,
    "screens": 5,
    "backtest": 5,
    "session": 6,
    "maintenance": 7,
    "prices": 7,
    "reports": 7,
    "analysis": 7,
    "commands": 8,
    "app": 8,
}
FEATURES = {"maintenance", "prices", "reports", "analysis"}
# Layers that work without a screen, and the layers that make one.
SCREEN_FREE = {"advice": "the advice has", "price_files": "the price files have",
               "backtest": "the backtest has",
               "commands": "the commands have"}
SCREEN_LAYERS = {"console", "run", "screens", "session"}
# The features' headers that a screen-free layer may use: calculations
# without a screen.
PURE_CALCULATORS = {
    "reports/stock_chart_image.h",
}
# What the terminal may see besides itself.
TERMINAL_SEES = {"base", "console"}

# The headers through which one feature calls another (and the app calls
# them all).
ENTRY_HEADERS = {
    "analysis/buy_sell_reports.h",
    "analysis/market_indicators.h",
    "analysis/stock_sort.h",
    "maintenance/edit_menu.h",
    "maintenance/eps_timeliness.h",
    "prices/price_update.h",
    "reports/high_low_last.h",
    "reports/input_list_form.h",
    "reports/performance_graph.h",
    "reports/price_history.h",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def verdict(source_folder, target):
    """Why including `target` from a file of `source_folder` is wrong, or None."""
    folder = target.split("/")[0] if "/" in target else None
    if folder is None or (folder not in HEIGHT and folder != "terminal"):
        return "names no layer folder"
    if source_folder == "main":
        return None
    if folder == source_folder:
        return None
    if folder == "terminal":
        return "only main.cpp includes the terminal"
    if source_folder == "terminal":
        return None if folder in TERMINAL_SEES else "the terminal sees only base and console"
    if source_folder in SCREEN_FREE and folder in SCREEN_LAYERS:
        return f"{SCREEN_FREE[source_folder]} no screen"
    if source_folder in SCREEN_FREE and folder in FEATURES:
        return None if target in PURE_CALCULATORS else "a feature's screens, not one of its pure calculators"
    if source_folder in FEATURES and folder in FEATURES:
        return None if target in ENTRY_HEADERS else "another feature, not through its entry header"
    if HEIGHT[folder] < HEIGHT[source_folder]:
        return None
    if HEIGHT[folder] == HEIGHT[source_folder]:
        return "a layer of the same height"
    return "points up a layer"


def check(root):
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(root)
        if len(relative.parts) == 1:
            source_folder = "main" if relative.name == "main.cpp" else None
        else:
            source_folder = relative.parts[0]
        if source_folder is None or (source_folder not in HEIGHT and source_folder not in ("main", "terminal")):
            problems.append(f"{relative}: a file outside the layer folders")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if not (root / target).is_file():
                problems.append(f"{relative}:{number}: includes \"{target}\", which is no file under src/")
                continue
            why = verdict(source_folder, target)
            if why:
                problems.append(f"{relative}:{number}: includes \"{target}\": {why}")
    for header in sorted(ENTRY_HEADERS):
        if not (root / header).is_file():
            problems.append(f"entry header {header} is missing")
    return problems


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = check(root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) break the layer rule", file=sys.stderr)
        return 1
    print("includes point down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
