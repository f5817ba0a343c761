#!/usr/bin/env python3
"""The game as a new player meets it with a damaged record, and with special files in its place.

1. A real record cut short at every byte offset (0 to its size - 1): each start runs the game
   headless in a fresh home (XDG_DATA_HOME empty but for the cut record), waits a moment, dumps
   its state and quits. A start is "told" when the dump's notices hold the record notice naming
   the copy and that copy holds the cut bytes; "whole" when nothing was told but the record
   loaded is the uncut one's (only bytes that carry no meaning were cut); otherwise "not told".
2. A FIFO in place of each of the four files the game opens (the record, the preferences, the
   analytics log, the script): a start that does not end within the time limit is a hang.

Usage: bench/record_damage_run.py [--step N] [--jobs N] [--record FILE]
Env: LIFTLOAD_BIN (default build/release/src/liftload).
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_RECORD = os.path.join(ROOT, "tests/fixtures/userdata/internal_wins_by_clears/internal.dat")
TIME_LIMIT = 60  # seconds; a start takes well under one
RECORD_NOTICES = {"RECORD_SET_ASIDE", "RECORD_REPAIRED"}


def start(binary, home, script_path=None, script_text=None):
    """Runs one start in home; returns (exit code or "hang", the dump or None)."""
    data = os.path.join(home, "data")
    dump = os.path.join(home, "state.json")
    if script_path is None:
        script_path = os.path.join(home, "check.script")
        with open(script_path, "w") as script:
            script.write(script_text or f"wait 0.1\ndump {dump}\nquit\n")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=data, SDL_AUDIODRIVER="dummy")
    try:
        result = subprocess.run([binary, "--headless", "--script", script_path], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return "hang", None
    if not os.path.exists(dump):
        return result.returncode, None
    with open(dump) as text:
        return result.returncode, json.load(text)


def record_dir(home):
    path = os.path.join(home, "data", "liftload")
    os.makedirs(path, exist_ok=True)
    return path


def cut_run(binary, whole, intact, cut):
    with tempfile.TemporaryDirectory(prefix="liftload-cut-") as home:
        record = os.path.join(record_dir(home), "UserData.dat")
        with open(record, "wb") as out:
            out.write(whole[:cut])
        code, dump = start(binary, home)
        if code == "hang":
            return cut, "hang"
        if dump is None:
            return cut, f"no dump (exit {code})"
        told = [n for n in dump.get("notices", []) if n["key"] in RECORD_NOTICES]
        if told:
            aside = os.path.join(os.path.dirname(record), "UserData.dat.damaged-1")
            named = "UserData.dat.damaged-1" in told[0]["text"]
            with open(aside, "rb") as copy:
                kept = copy.read() == whole[:cut]
            return cut, "told" if named and kept else "told wrongly"
        return cut, "whole" if dump.get("record") == intact else "not told"


def fifo_run(binary, which):
    with tempfile.TemporaryDirectory(prefix="liftload-fifo-") as home:
        files = record_dir(home)
        dump = os.path.join(home, "state.json")
        script = None
        if which == "script":
            script = os.path.join(home, "play.script")
            os.mkfifo(script)
        else:
            os.mkfifo(os.path.join(files, which))
        code, state = start(binary, home, script_path=script)
        notices = [n["key"] for n in (state or {}).get("notices", [])]
        return which, code, notices


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--step", type=int, default=1, help="try one offset in STEP")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--record", default=DEFAULT_RECORD)
    args = parser.parse_args()
    binary = os.environ.get("LIFTLOAD_BIN", os.path.join(ROOT, "build/release/src/liftload"))
    with open(args.record, "rb") as text:
        whole = text.read()

    with tempfile.TemporaryDirectory(prefix="liftload-whole-") as home:
        with open(os.path.join(record_dir(home), "UserData.dat"), "wb") as out:
            out.write(whole)
        code, dump = start(binary, home)
        if dump is None or dump.get("notices"):
            sys.exit(f"the uncut record does not start cleanly (exit {code})")
        intact = dump["record"]

    counts = {}
    odd = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = [pool.submit(cut_run, binary, whole, intact, cut)
                for cut in range(0, len(whole), args.step)]
        for run in concurrent.futures.as_completed(runs):
            cut, outcome = run.result()
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome not in ("told", "whole"):
                odd.append((cut, outcome))
    print(f"record cut short: {len(whole)} bytes, every {args.step} offset(s): "
          + ", ".join(f"{name} {n}" for name, n in sorted(counts.items())))
    for cut, outcome in sorted(odd)[:20]:
        print(f"  cut at {cut}: {outcome}")

    hangs = 0
    for which in ("UserData.dat", "preferences.txt", "analytics.jsonl", "script"):
        name, code, notices = fifo_run(binary, which)
        hangs += code == "hang"
        print(f"FIFO as {name}: exit {code}, notices {notices or 'none'}")
    print(f"hangs: {hangs}")
    return 1 if odd or hangs else 0


if __name__ == "__main__":
    sys.exit(main())
