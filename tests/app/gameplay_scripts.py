#!/usr/bin/env python3
"""Plays a gameplay script through the real runner and checks its trace.

usage: gameplay_scripts.py --exe CITYPATROL --content CONTENT SCRIPT

Each script starts in the scene its first line names ("--scene NAME") and needs some vehicles unlocked
in saved progress: the run gets a fresh data folder whose store is made by the runner itself and then
given those keys, so the file is always of the runner's own schema. Dump files land in a scratch folder.
Exit 0 when the run exits 0 and every check holds.
"""
import argparse
import json
import os
import shlex
import sqlite3
import subprocess
import sys
import tempfile

UNLOCKED = "IsUnlocked"

# Saved progress each script needs, and the design events its run must and must not send.
SCRIPTS = {
    "bike_board_leave": (["PoliceBike"], ["GamePlayScene:Bike:1:Enter", "GamePlayScene:Bike:1:Exit"], []),
    "car_walk_enter_drive_leave": (["PoliceCar"], ["GamePlayScene:Car:PoliceCar:Enter",
                                                   "GamePlayScene:Car:PoliceCar:Exit"], []),
    "helicopter_board_leave": (["PoliceHelicopter"], ["GamePlayScene:Helicopter:1:Enter",
                                                      "GamePlayScene:Helicopter:1:Exit"], []),
    "overturned_car_refused": (["CrashedCar"], [], [":Enter"]),
    "phone_swap_rewarded": (["PoliceCar"], [":Exit"], [":Enter"]),
}


def start_scene(script):
    with open(script) as f:
        words = shlex.split(f.readline().lstrip("#"))
    return words[words.index("--scene") + 1] if "--scene" in words else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("script")
    a = ap.parse_args()
    name = os.path.splitext(os.path.basename(a.script))[0]
    unlocked, must, must_not = SCRIPTS[name]
    script = os.path.abspath(a.script)
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        base = [os.path.abspath(a.exe), "--headless", "--data-dir", data, "--content", os.path.abspath(a.content)]
        subprocess.run(base + ["--seconds", "0"], check=True, stdout=subprocess.DEVNULL)
        db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
        with db:
            for key in unlocked:
                db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 'string', ?)", (key, UNLOCKED))
        db.close()
        trace = os.path.join(work, "trace.jsonl")
        args = base + ["--script", script, "--trace", trace]
        scene = start_scene(script)
        if scene:
            args += ["--scene", scene]
        proc = subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if proc.returncode != 0:
            print("FAIL %s: exit %d: %s" % (name, proc.returncode, proc.stderr.strip()))
            return 1
        with open(trace) as f:
            records = [json.loads(line) for line in f if line.strip()]
    events = [r["id"] for r in records if r["kind"] == "design_event"]
    failed = 0
    for e in must:
        ok = any(i == e or (e.startswith(":") and i.endswith(e)) for i in events)
        print("%s %s: sends %s" % ("ok  " if ok else "FAIL", name, e))
        failed += not ok
    for e in must_not:
        ok = not any(i.endswith(e) for i in events)
        print("%s %s: never sends %s" % ("ok  " if ok else "FAIL", name, e))
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
