#!/usr/bin/env python3
"""Runs the shell's headless scripts from boot and checks their traces.

usage: check.py [--exe build/default/citypatrol] [--content content] [SCRIPT ...]

Each script starts in the scene its first line names ("--scene NAME"). While the runner has no
--scene flag, the check boots into that scene through a copy of the content folder whose boot
scene hands over to it. Every run gets a fresh data folder. Exit 0 when every check holds.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))


def records(trace, kind=None):
    return [r for r in trace if kind is None or r["kind"] == kind]


def writes(trace, key):
    return [r["value"] for r in records(trace, "store_write") if r["key"] == key]


def music(trace, event):
    return [r for r in records(trace, "audio") if r["source"] == "music" and r["event"] == event]


def events(trace):
    return [r["id"] for r in records(trace, "design_event")]


def taps(trace):
    return [r for r in records(trace, "input") if r["command"] == "tap"]


def close(a, b):
    return abs(a - b) < 1e-4


def after_scene(trace, name):
    # From the load's frame on: the scene's objects wake (and may play) before "scene_loaded" is written.
    for i, r in enumerate(trace):
        if r["kind"] == "scene_loaded" and r["name"] == name:
            while i > 0 and trace[i - 1].get("frame") == r["frame"]:
                i -= 1
            return trace[i:]
    return []


def check_menu_settings(t):
    yield "MusicVolume saved 0.3", any(close(v, 0.3) for v in writes(t, "MusicVolume"))
    yield "SoundVolume saved 0.5", any(close(v, 0.5) for v in writes(t, "SoundVolume"))
    yield "InputControls saved 2", writes(t, "InputControls")[-1:] == [2]
    yield "QualityLevel saved 0", writes(t, "QualityLevel")[-1:] == [0]
    yield "quality level 0 applied", [r["level"] for r in records(t, "quality_level")][-1:] == [0]
    yield "music at 0.8 x 0.3", any(close(r["volume"], 0.24) for r in music(t, "volume"))
    yield "menu music plays", [r["clip"] for r in music(t, "play")] == ["MenuMusic"]


def check_menu_rewarded_coins(t):
    yield "_MenuCash requested", events(t) == ["_MenuCash"]
    yield "100 coins for the ad, 100 for day 1", writes(t, "Coins") == [100, 200]
    yield "day 1 claimed once", [r["day"] for r in records(t, "daily_reward_claim")] == [1]
    daily = [r["handled"] for r in taps(t) if r["path"].endswith("DailyRewardButton")]
    yield "claimed with one tap", daily == [True]


def check_music_switch(t):
    city = after_scene(t, "New Environment")
    before = t[: len(t) - len(city)]
    yield "menu music once, not restarted by the selection scene", [r["clip"] for r in music(before, "play")] == [
        "MenuMusic"]
    yield "selection slider moves the music", any(close(r["volume"], 0.4) for r in music(before, "volume"))
    yield "the city stops the music", bool(music(city, "stop"))
    plays = [r for r in music(city, "play") if r["clip"] == "GameplayMusic"]
    yield "the city plays the gameplay music at the saved volume", bool(plays) and close(plays[0]["volume"], 0.4)


def check_vehicle_selection(t):
    yield "cash offer granted on the press", writes(t, "Coins")[:1] == [5000]
    yield "SportsCar unlocked by the offer", "IsUnlocked" in writes(t, "SportsCar")
    yield "Suv bought with coins", writes(t, "Coins")[1:2] == [2500] and "IsUnlocked" in writes(t, "Suv")
    yield "five ads counted toward PoliceBike", writes(t, "PoliceBikeRewardCount") == [1, 2, 3, 4, 5]
    yield "PoliceBike unlocked by the fifth", writes(t, "PoliceBike") == ["IsUnlocked"]
    yield "selection saved", writes(t, "SelectedVehicle") == [3]
    ev = events(t)
    yield "selection events", "CarSelection:Car:3:Selected" in ev and "CarSelection:LoadingScreen:Start" in ev
    yield "ads asked for", ev.count("_UnlockVehicleRwd") == 5 and ev.count("_RwdCashOnSelection") == 1
    yield "city loaded", any(r["name"] == "New Environment" for r in records(t, "scene_loaded"))


def check_rate_us(t):
    flows = [(r["step"], r["result"]) for r in records(t, "review_flow")]
    yield "five stars: request then launch", flows == [("request", "NoError"), ("launch", "NoError")]
    two = [i for i, r in enumerate(t) if r["kind"] == "input" and r["command"] == "tap" and r["path"].endswith("Star2")]
    yield "two stars: no review", bool(two) and not records(t[two[0]:], "review_flow")


CHECKS = {
    "menu_settings": check_menu_settings,
    "menu_rewarded_coins": check_menu_rewarded_coins,
    "music_switch": check_music_switch,
    "vehicle_selection": check_vehicle_selection,
    "rate_us": check_rate_us,
}


def start_scene(script):
    with open(script) as f:
        first = f.readline()
    words = first.split()
    return words[words.index("--scene") + 1] if "--scene" in words else "Menu"


def run(exe, content, script, has_scene_flag, work):
    scene = start_scene(script)
    data = tempfile.mkdtemp(dir=work)
    trace = os.path.join(data, "trace.jsonl")
    args = [exe, "--headless", "--data-dir", data, "--script", script, "--trace", trace]
    if has_scene_flag:
        args += ["--content", content, "--scene", scene]
    else:
        copy = os.path.join(work, "content-" + scene)
        if not os.path.isdir(copy):
            shutil.copytree(content, copy)
            boot = os.path.join(copy, "scenes", "Boot.json")
            with open(boot) as f:
                doc = json.load(f)
            doc["objects"][0]["components"][0]["splashSceneName"] = scene
            with open(boot, "w") as f:
                json.dump(doc, f)
        args += ["--content", copy]
    proc = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        return None, "exit %d: %s" % (proc.returncode, proc.stderr.strip())
    with open(trace) as f:
        return [json.loads(line) for line in f if line.strip()], ""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "default", "citypatrol"))
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("scripts", nargs="*")
    a = ap.parse_args()
    names = a.scripts or sorted(CHECKS)
    help_text = subprocess.run([a.exe, "--help"], capture_output=True, text=True).stdout
    has_scene = "--scene" in help_text
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            name = os.path.splitext(os.path.basename(name))[0]
            trace, err = run(a.exe, a.content, os.path.join(HERE, name + ".txt"), has_scene, work)
            if trace is None:
                print("FAIL %s: %s" % (name, err))
                failed += 1
                continue
            for what, ok in CHECKS[name](trace):
                print("%s %s: %s" % ("ok  " if ok else "FAIL", name, what))
                failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
