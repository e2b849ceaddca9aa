#!/usr/bin/env python3
"""Plays a gameplay script through the real runner and checks its trace, its dumps and the saved store.

usage: gameplay_scripts.py --exe CITYPATROL --content CONTENT SCRIPT

Each script runs as its first line says (its "--scene NAME", from boot without it, and its
"--remote-config FILE" beside it) on a fresh data folder: what it needs in saved progress (vehicles
unlocked) it writes with its own `save` lines, and the harness checks that it does. Dump files land in
a scratch folder.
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


class Script:
    """What one script needs and what its run must show.

    unlocked: vehicles the script's own save lines unlock before its first frame.
    sends / never: design event ids the run must / must not send (":X" matches any id ending in X).
    in_order: trace records, each given by some of its fields, that must appear in this order.
    dumps: (dump file, object path, field, expected); field is "activeSelf" or "Component.field",
        optionally with a list index ("LineRenderer.positions[-1]").
    store: saved keys and the values they must hold after the run.
    coins: the saved coin balance beforehand, when not none.
    """

    def __init__(self, unlocked=(), sends=(), never=(), in_order=(), dumps=(), store=None, coins=None):
        self.unlocked, self.sends, self.never = list(unlocked), list(sends), list(never)
        self.coins = coins
        self.in_order, self.dumps, self.store = list(in_order), list(dumps), dict(store or {})


def event(event_id):
    return {"kind": "design_event", "id": event_id}


SCRIPTS = {
    "bike_board_leave": Script(["PoliceBike"], ["GamePlayScene:Bike:1:Enter", "GamePlayScene:Bike:1:Exit"]),
    "car_walk_enter_drive_leave": Script(["PoliceCar"], ["GamePlayScene:Car:PoliceCar:Enter",
                                                         "GamePlayScene:Car:PoliceCar:Exit"]),
    "helicopter_board_leave": Script(["PoliceHelicopter"], ["GamePlayScene:Helicopter:1:Enter",
                                                            "GamePlayScene:Helicopter:1:Exit"]),
    "overturned_car_refused": Script(["CrashedCar"], never=[":Enter"]),
    "phone_swap_rewarded": Script(["PoliceCar"], [":Exit"], [":Enter"]),
    "mission_zone_office": Script(
        ["PoliceCar"],
        never=[":FindThief:Accepted", ":StopCar:Accepted", ":ProvideHelp:Accepted", ":FollowVehicle:Accepted"],
        in_order=[event("GamePlayScene:Car:PoliceCar:Enter"),
                  {"kind": "analytics_report", "adPlacementName": "mission_panel_appear"},
                  {"kind": "ad_closed", "format": "Interstitial"},
                  {"kind": "mission", "event": "offered", "mission": "ReportToOffice"},
                  {"kind": "mission", "event": "accepted", "mission": "ReportToOffice"},
                  event("GamePlayScene:Mission:ReportToOffice:Accepted"),
                  {"kind": "mission", "event": "completed", "mission": "ReportToOffice"},
                  event("GamePlayScene:Mission:ReportToOffice:Succeed"),
                  {"kind": "analytics_report", "adPlacementName": "levelcomplete"},
                  {"kind": "store_write", "key": "Coins", "value": 100},
                  {"kind": "mission", "event": "rewarded", "mission": "ReportToOffice", "amount": 100},
                  {"kind": "ui", "panel": "Canvas/MissionCompletePanel", "state": "hidden"},
                  event("NextMissionBtn:Clicked")],
        dumps=[("no_offer.json", "Canvas/MissionMiniPanel", "activeSelf", False),
               ("zone_entered.json", "Canvas/MissionPanel", "activeSelf", False),
               ("zone_entered.json", "Canvas/MissionMiniPanel", "activeSelf", False),
               ("zone_prompt.json", "Canvas/MissionPanel", "activeSelf", True),
               ("zone_prompt.json", "Canvas/MissionPanel/Title", "Text.text", "Report to the office"),
               ("zone_prompt.json", "Canvas/MissionMiniPanel", "activeSelf", False),
               ("office_route.json", "MissionTargets/OfficeTarget", "activeSelf", True),
               ("office_route.json", "GPS", "LineRenderer.positions[-1]", [-32.0, 0.1, -19.0]),
               ("office_complete.json", "Canvas/MissionCompletePanel", "activeSelf", True)],
        store={"Coins": 100}),
    "mission_remote_order": Script(
        never=[":ReportToOffice:Accepted", ":FindThief:Accepted"],
        in_order=[event("GamePlayScene:Mission Rejected By Mini Panel"), event("GamePlayScene:Mission:StopCar:Accepted")],
        dumps=[("first_offer.json", "Canvas/MissionMiniPanel", "activeSelf", True),
               ("first_offer.json", "Canvas/MissionMiniPanel/Title", "Text.text", "Find the thief"),
               ("before_second_offer.json", "Canvas/MissionMiniPanel", "activeSelf", False),
               ("second_offer.json", "Canvas/MissionMiniPanel", "activeSelf", True),
               ("second_offer.json", "Canvas/MissionMiniPanel/Title", "Text.text", "Stop the car"),
               ("second_accepted.json", "Canvas/TimerPanel", "activeSelf", True)]),
    "mission_thief": Script(
        never=[":FindThief:Failed"],
        in_order=[event("GamePlayScene:Mission:FindThief:Accepted"), event("GamePlayScene:Mission:FindThief:Succeed"),
                  {"kind": "store_write", "key": "Coins", "value": 200}, event("NextMissionBtn:Clicked")],
        dumps=[("thief_running.json", "MissionTargets/ThiefMission/ThiefTarget/Thief", "Thief.movementType", 1),
               ("thief_running.json", "MissionTargets/ThiefMission/ThiefTarget/Thief/CatchZone", "activeSelf", True),
               ("thief_caught.json", "MissionTargets/ThiefMission/ThiefTarget", "activeSelf", False),
               ("thief_caught.json", "MissionTargets/ThiefMission/ThiefTarget/Thief", "Thief.target", None),
               ("thief_paid.json", "Canvas/MissionCompletePanel", "activeSelf", True),
               ("thief_paid.json", "Canvas/MissionCompletePanel/MissionReward", "Text.text", "200")],
        store={"Coins": 200}),
    "mission_escort": Script(
        never=[":FollowVehicle:Failed"],
        in_order=[event("GamePlayScene:Mission:FollowVehicle:Accepted"),
                  event("GamePlayScene:Mission:FollowVehicle:Succeed"),
                  {"kind": "store_write", "key": "Coins", "value": 400}, event("NextMissionBtn:Clicked")],
        dumps=[("escort_driving.json", "MissionTargets/FollowTarget/EscortCar", "activeSelf", True),
               ("escort_driving.json", "MissionTargets/FollowTarget/EscortCar", "EscortVehicle.achieved", False),
               ("escort_finished.json", "MissionTargets/FollowTarget", "activeSelf", False),
               ("escort_finished.json", "MissionTargets/FollowTarget/EscortCar", "activeSelf", False),
               ("escort_finished.json", "MissionTargets/FollowTarget/EscortCar", "CarPhysicsMover.currentWaypointIndex", 0),
               ("escort_finished.json", "Canvas/MissionCompletePanel", "activeSelf", True)],
        store={"Coins": 400}),
    "mission_enemy": Script(
        ["PoliceCar"],
        sends=["GamePlayScene:Car:PoliceCar:Enter"],
        in_order=[event("GamePlayScene:Mission:StopCar:Accepted"),
                  {"kind": "log", "message": "PoliceCar"}, {"kind": "log", "message": "PoliceCar"},
                  {"kind": "log", "message": "PoliceCar"}, event("GamePlayScene:Mission:StopCar:Succeed"),
                  {"kind": "store_write", "key": "Coins", "value": 300}, event("NextMissionBtn:Clicked")],
        dumps=[("enemy_blocked.json", "MissionTargets/StopCarTarget/EnemyCar", "EnemyHealthManager.hitCount", 3),
               ("enemy_destroyed.json", "MissionTargets/StopCarTarget/EnemyCar", "EnemyHealthManager.hitCount", 0),
               ("enemy_destroyed.json", "MissionTargets/StopCarTarget/EnemyCar/Fire", "activeSelf", True),
               ("enemy_destroyed.json", "MissionTargets/StopCarTarget/EnemyCar/HealthCanvas", "activeSelf", False),
               ("enemy_destroyed.json", "MissionTargets/StopCarTarget/EnemyCar/HealthCanvas/HealthBar",
                "Image.fillAmount", 0.01),
               ("enemy_reset.json", "MissionTargets/StopCarTarget", "activeSelf", False),
               ("enemy_reset.json", "MissionTargets/StopCarTarget/EnemyCar", "EnemyHealthManager.hitCount", 3),
               ("enemy_reset.json", "MissionTargets/StopCarTarget/EnemyCar/Fire", "activeSelf", False),
               ("enemy_paid.json", "Canvas/MissionCompletePanel", "activeSelf", True)],
        store={"Coins": 300}),
    "mission_help": Script(
        ["PoliceHelicopter"],
        sends=["GamePlayScene:Helicopter:1:Enter"],
        in_order=[event("GamePlayScene:Mission:ProvideHelp:Accepted"), event("GamePlayScene:Mission:ProvideHelp:Succeed"),
                  {"kind": "store_write", "key": "Coins", "value": 500}, event("NextMissionBtn:Clicked")],
        dumps=[("help_airborne.json", "MissionTargets/HelpTarget/HelpMission/MedicalBox", "activeSelf", True),
               ("help_airborne.json", "MissionTargets/HelpTarget/HelpMission/Destination", "activeSelf", False),
               ("help_box_aboard.json", "PoliceHelicopter/MedicalBox", "activeSelf", True),
               ("help_box_aboard.json", "MissionTargets/HelpTarget/HelpMission/Destination", "activeSelf", True),
               ("help_box_aboard.json", "MissionTargets/HelpTarget/HelpMission/Pickup", "activeSelf", False),
               ("help_delivered.json", "MissionTargets/HelpTarget", "activeSelf", False),
               ("help_paid.json", "Canvas/MissionCompletePanel", "activeSelf", True),
               ("help_reset.json", "MissionTargets/HelpTarget/HelpMission/MedicalBox", "activeSelf", True)],
        store={"Coins": 500}),
    "pedestrians": Script(
        ["PoliceCar"],
        in_order=[{"kind": "log", "message": "FULL"},
                  event("GamePlayScene:Car:PoliceCar:Enter"),
                  {"kind": "store_write", "key": "Coins", "value": 30}],
        dumps=[("pedestrians_spawned.json", "PedestrianSystem", "PedestrianSystemManager.curPedestiansSpawned", 5),
               ("pedestrians_spawned.json", "Runner(Clone)", "Pedestrian.stop", False),
               ("pedestrian_stopped.json", "Runner(Clone)", "Pedestrian.stop", True),
               ("pedestrians_queued.json", "Walker(Clone)", "Pedestrian.stop", True),
               ("pedestrians_queued.json", "PedestrianSystem", "PedestrianSystemManager.curPedestiansSpawned", 5),
               ("pedestrians_queued.json", "Canvas/HitPanel", "activeSelf", False),
               ("pedestrian_run_over.json", "Canvas/HitPanel", "activeSelf", True)],
        store={"Coins": 30}, coins=50),
    "props_culling": Script(
        ["PoliceCar"],
        sends=["GamePlayScene:Car:PoliceCar:Enter"],
        in_order=[{"kind": "log", "message": "[VehicleVisibilityManager] Managing 6 vehicles."},
                  event("GamePlayScene:Car:PoliceCar:Enter")],
        dumps=[("lamp_post_broken.json", "StreetProps/LampPost1", "LampPostBreaker.isBroken", True),
               ("vehicles_culled.json", "StreetProps/LampPost1", "LampPostBreaker.isBroken", False),
               ("vehicles_culled.json", "Suv", "activeSelf", False),
               ("vehicles_culled.json", "SportsCar", "activeSelf", False),
               ("vehicles_culled.json", "CrashedCar", "activeSelf", False),
               ("vehicles_culled.json", "PoliceCar", "activeSelf", True),
               ("vehicles_back.json", "Suv", "activeSelf", True),
               ("vehicles_back.json", "SportsCar", "activeSelf", True),
               ("vehicles_back.json", "CrashedCar", "activeSelf", True)]),
    "mission_escort_fail": Script(
        ["PoliceCar"],
        sends=["GamePlayScene:Car:PoliceCar:Enter"],
        never=[":FollowVehicle:Succeed"],
        in_order=[event("GamePlayScene:Mission:FollowVehicle:Accepted"),
                  {"kind": "log", "message": "LevelFailed"},
                  event("GamePlayScene:Mission:FollowVehicle:Failed"), event("NextMissionBtn:Clicked")],
        dumps=[("escort_car_entered.json", "MissionTargets/FollowTarget/EscortCar", "activeSelf", False),
               ("escort_started.json", "MissionTargets/FollowTarget/EscortCar", "activeSelf", True),
               ("escort_failed.json", "MissionTargets/FollowTarget/EscortCar", "activeSelf", False),
               ("escort_failed.json", "MissionTargets/FollowTarget", "activeSelf", False),
               ("escort_failed_panel.json", "Canvas/MissionFailedPanel", "activeSelf", True)]),
}


def play(exe, content, script, work):
    """Runs the script headless on a fresh data folder in `work`, as its first line says; returns the
    finished process (stderr captured) and the trace's records."""
    script = os.path.abspath(script)
    trace = os.path.join(work, "trace.jsonl")
    args = [os.path.abspath(exe), "--headless", "--data-dir", os.path.join(work, "data"),
            "--content", os.path.abspath(content), "--script", script, "--trace", trace]
    flags = first_line_flags(script)
    if "--scene" in flags:
        args += ["--scene", flags["--scene"]]
    if "--remote-config" in flags:
        args += ["--remote-config", os.path.join(os.path.dirname(script), flags["--remote-config"])]
    proc = subprocess.run(args, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    records = []
    if proc.returncode == 0:
        with open(trace) as f:
            records = [json.loads(line) for line in f if line.strip()]
    return proc, records


def first_line_flags(script):
    with open(script) as f:
        words = shlex.split(f.readline().lstrip("#"))
    flags = {}
    for flag in ("--scene", "--remote-config"):
        if flag in words:
            flags[flag] = words[words.index(flag) + 1]
    return flags


def find_object(node, path):
    if isinstance(node, dict):
        if node.get("path") == path:
            return node
        children = node.get("children", node.get("objects", []))
        return find_object(children, path)
    if isinstance(node, list):
        for child in node:
            found = find_object(child, path)
            if found is not None:
                return found
    return None


def field_of(obj, field):
    if field == "activeSelf":
        return obj.get("activeSelf")
    index = None
    if field.endswith("]"):
        field, index = field[:-1].split("[")
    component, name = field.split(".")
    for c in obj.get("components", []):
        if c.get("type") == component:
            value = c.get("fields", {}).get(name, c.get(name))
            return value[int(index)] if index is not None and value else value
    return None


def same(a, b):
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(a, (int, float)) and isinstance(b, (int, float)) and abs(a - b) <= 1e-4
    return a == b


def in_order(records, wanted):
    """The first wanted record not found after the ones before it, or None when all are there."""
    i = 0
    for w in wanted:
        while i < len(records) and not all(records[i].get(k) == v for k, v in w.items()):
            i += 1
        if i == len(records):
            return w
        i += 1
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("script")
    a = ap.parse_args()
    name = os.path.splitext(os.path.basename(a.script))[0]
    spec = SCRIPTS[name]
    script = os.path.abspath(a.script)
    failed = 0

    def check(ok, what):
        nonlocal failed
        print("%s %s: %s" % ("ok  " if ok else "FAIL", name, what))
        failed += not ok

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        store = os.path.join(data, "prefs.sqlite")
        with open(script) as f:
            lines = [line.split() for line in f]
        for key in spec.unlocked:
            check(["save", key, UNLOCKED] in lines, "the script saves %s %s itself" % (key, UNLOCKED))
        if spec.coins is not None:
            check(["save", "Coins", str(spec.coins)] in lines, "the script saves Coins %d itself" % spec.coins)
        proc, records = play(a.exe, a.content, script, work)
        if proc.returncode != 0:
            print("FAIL %s: exit %d: %s" % (name, proc.returncode, proc.stderr.strip()))
            return 1
        for dump, path, field, expected in spec.dumps:
            with open(os.path.join(work, dump)) as f:
                obj = find_object(json.load(f), path)
            value = field_of(obj, field) if obj is not None else None
            check(same(value, expected), "%s: %s %s is %r (found %r)" % (dump, path, field, expected, value))
        db = sqlite3.connect(store)
        for key, expected in spec.store.items():
            row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
            check(row is not None and row[0] == expected,
                  "saved %s is %r (found %r)" % (key, expected, row and row[0]))
        db.close()
    events = [r["id"] for r in records if r["kind"] == "design_event"]
    for e in spec.sends:
        check(any(i == e or (e.startswith(":") and i.endswith(e)) for i in events), "sends %s" % e)
    for e in spec.never:
        check(not any(i.endswith(e) for i in events), "never sends %s" % e)
    if spec.in_order:
        missing = in_order(records, spec.in_order)
        check(missing is None, "traces in order %s" % ([w.get("id", w.get("adPlacementName", w.get("kind")))
                                                        for w in spec.in_order]
                                                       if missing is None else "up to %r" % missing))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
