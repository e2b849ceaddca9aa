#!/usr/bin/env python3
"""Plays a helicopter or motorbike script through the real runner and checks positions, gears and mesh
counts from its dumps and its trace.

usage: vehicle_scripts.py --exe CITYPATROL --content CONTENT SCRIPT

The run gets a fresh data folder; the script unlocks its vehicle with its own save line, as
tests/app/gameplay_scripts.py checks.
Exit 0 when the run exits 0 and every check holds.
"""
import argparse
import json
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
from gameplay_scripts import find_object, play  # noqa: E402


def component(obj, kind):
    for c in obj.get("components", []):
        if c.get("type") == kind:
            return c.get("fields", c)
    return {}


def horizontal(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def helicopter_flight(dumps, records, check):
    heli = {name: find_object(d, "PoliceHelicopter") for name, d in dumps.items()}
    boarded, climbed = heli["helicopter_boarded"]["position"], heli["helicopter_climbed"]["position"]
    edge, landed = heli["helicopter_boundary"]["position"], heli["helicopter_landed"]["position"]
    rotor = component(find_object(dumps["helicopter_climbed"], "PoliceHelicopter/MainRotor"), "HelicopterRotor")
    check(rotor.get("rotorSpeed", 0) >= 3000, "the main rotor spun up to 3000 (found %r)" % rotor.get("rotorSpeed"))
    check(climbed[1] - boarded[1] >= 20, "climbed at least 20 m (from %.1f to %.1f)" % (boarded[1], climbed[1]))
    check(horizontal(edge, boarded) >= 150, "flew at least 150 m (%.1f)" % horizontal(edge, boarded))
    centre = find_object(dumps["helicopter_boundary"], "City/HeliMapCenter")["position"]
    radius = component(heli["helicopter_boundary"], "HelicopterController").get("allowedRadius")
    check(horizontal(edge, centre) <= radius + 1, "held at the edge of its area (%.1f of %r)" %
          (horizontal(edge, centre), radius))
    check(landed[1] < 0.5, "landed (height %.2f)" % landed[1])
    controls = component(heli["helicopter_left"], "HelicopterController")
    check(controls.get("enabled") is False or controls.get("_engineForce") == 0, "the engine is off after leaving")
    officer = find_object(dumps["helicopter_left"], "PoliceOfficer")
    check(officer.get("activeSelf") is True, "the officer is on foot again")
    events = [r.get("id") for r in records if r.get("kind") == "design_event"]
    check(events.count("GamePlayScene:Helicopter:1:Enter") == 1 and events.count("GamePlayScene:Helicopter:1:Exit") == 1,
          "boarded and left the helicopter once each (enter and exit sent)")


def bike_of(dump):
    obj = find_object(dump, "PoliceBike")
    return obj, component(obj, "BikeControl")


def skid_vertices(dump):
    for c in find_object(dump, "Skidmarks").get("components", []):
        if c.get("type") == "MeshFilter":
            return c.get("vertexCount", 0)
    return 0


def bike_lap(dumps, records, check):
    names = ["bike_boarded"] + sorted(n for n in dumps if n.startswith("bike_lap_")) + ["bike_turned", "bike_stopped"]
    path = [bike_of(dumps[n])[0]["position"] for n in names]
    ridden = sum(horizontal(a, b) for a, b in zip(path, path[1:]))
    check(ridden >= 300, "rode at least 300 m (%.0f)" % ridden)
    gears = [bike_of(dumps[n])[1].get("currentGear") for n in names]
    check(gears[0] <= 1 and max(gears) >= 4, "shifted up through the gears (%s)" % gears)
    check(gears[-1] == 1 and bike_of(dumps["bike_stopped"])[1].get("speed", 99) < 5,
          "stopped and shifted down again (gear %r)" % gears[-1])
    before, after = skid_vertices(dumps["bike_lap_21"]), skid_vertices(dumps["bike_turned"])
    check(before == 0 and after > 0, "the hard turn left skid marks (vertices %d, then %d)" % (before, after))


def bike_crash(dumps, records, check):
    _, approach = bike_of(dumps["bike_approach"])
    check(approach.get("speed", 0) > 50, "ran at the block above speed 50 (%.1f)" % approach.get("speed", 0))
    _, crashed = bike_of(dumps["bike_crashed"])
    rider = find_object(dumps["bike_crashed"], "Driver")
    check(crashed.get("crash") is True and rider is not None, "threw the rider off (crash %r)" % crashed.get("crash"))
    timer = component(rider or {}, "BikeAnimation").get("timer", 0)
    check(0 < timer <= 5, "the rider lies for the rest time (%.2f s left)" % timer)
    _, reseated = bike_of(dumps["bike_reseated"])
    seated = find_object(dumps["bike_reseated"], "PoliceBike/Rig/MainBody/Driver")
    check(reseated.get("crash") is False and seated is not None, "seated the rider again after the rest time")


CHECKS = {"helicopter_flight": ("PoliceHelicopter", helicopter_flight), "bike_lap": ("PoliceBike", bike_lap),
          "bike_crash": ("PoliceBike", bike_crash)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("script")
    a = ap.parse_args()
    name = os.path.splitext(os.path.basename(a.script))[0]
    vehicle, checks = CHECKS[name]
    failed = 0

    def check(ok, what):
        nonlocal failed
        print("%s %s: %s" % ("ok  " if ok else "FAIL", name, what))
        failed += not ok

    with tempfile.TemporaryDirectory() as work:
        with open(a.script) as f:
            check(["save", vehicle, "IsUnlocked"] in [line.split() for line in f],
                  "the script saves %s IsUnlocked itself" % vehicle)
        proc, records = play(a.exe, a.content, a.script, work)
        if proc.returncode != 0:
            print("FAIL %s: exit %d: %s" % (name, proc.returncode, proc.stderr.strip()[-2000:]))
            return 1
        dumps = {}
        for file in os.listdir(work):
            if file.endswith(".json"):
                with open(os.path.join(work, file)) as f:
                    dumps[file[:-5]] = json.load(f)
        checks(dumps, records, check)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
