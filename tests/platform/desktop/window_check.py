#!/usr/bin/env python3
"""Plays the boot-to-city script in a window (under the display ctest gives it, Xvfb in CI) and headless,
then checks that both runs traced the same game and that the screenshots agree with the dumps: each
active button of the UI model is drawn in its image's colour at its rect.

usage: window_check.py --exe CITYPATROL --script SCRIPT
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), path + ": not 8-bit RGB(A)"
            bpp = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        prev = line
    return width, height, rows


def screen_rect(obj, parent_rect):
    """The RectTransform's rect in screen pixels, as the engine computes it."""
    rt = next((c["fields"] for c in obj["components"] if c["type"] == "RectTransform"), None)
    if rt is None:
        return None
    px, py, pw, ph = parent_rect
    (a0x, a0y), (a1x, a1y) = rt["anchorMin"], rt["anchorMax"]
    x0, x1, y0, y1 = px + pw * a0x, px + pw * a1x, py + ph * a0y, py + ph * a1y
    w, h = (x1 - x0) + rt["sizeDelta"][0], (y1 - y0) + rt["sizeDelta"][1]
    cx = x0 + (x1 - x0) * rt["pivot"][0] + rt["anchoredPosition"][0]
    cy = y0 + (y1 - y0) * rt["pivot"][1] + rt["anchoredPosition"][1]
    return (cx - w * rt["pivot"][0], cy - h * rt["pivot"][1], w, h)


def graphics(dump_text):
    """(path, rect, image colour, is a usable button) of every active image, in drawing order: root
    canvases by sorting order, each object before its children."""
    canvases = []

    def walk(o, parent_rect, out):
        if not o["activeInHierarchy"]:
            return
        rect = screen_rect(o, parent_rect)
        types = {c["type"]: c for c in o["components"]}
        if rect and "Image" in types and types["Image"]["enabled"]:
            b = types.get("Button")
            out.append((o["path"], rect, types["Image"]["fields"]["color"], bool(b and b["enabled"] and b["interactable"])))
        for c in o["children"]:
            walk(c, rect or parent_rect, out)

    def roots(o):
        types = {c["type"]: c for c in o["components"]}
        if "Canvas" in types:
            canvases.append((types["Canvas"]["fields"]["sortingOrder"], len(canvases), o))
            return
        for c in o["children"]:
            roots(c)

    for scene in json.loads(dump_text):
        for o in scene["objects"]:
            roots(o)
    out = []
    for _, _, o in sorted(canvases, key=lambda c: (c[0], c[1])):
        walk(o, (0, 0, 1920, 1080), out)
    return out


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_shot(png, dump, failures):
    width, height, rows = read_png(png)
    if (width, height) != (1280, 720):
        failures.append("%s: %dx%d, not 1280x720" % (png, width, height))
        return 0
    shown = graphics(open(dump).read())
    checked = 0
    for i, (path, (x, y, w, h), color, button) in enumerate(shown):
        # A corner inside the rect, clear of the label, not under anything drawn later.
        sx, sy = x + min(8, w / 4), y + min(8, h / 4)
        if not button or color[3] < 0.99 or any(overlaps((sx, sy, 1, 1), g[1]) for g in shown[i + 1:]):
            continue
        px = rows[height - 1 - int(sy * height / 1080)][int(sx * width / 1920)]
        want = tuple(round(c * 255) for c in color[:3])
        if any(abs(p - q) > 4 for p, q in zip(px, want)):
            failures.append("%s: button %s drawn %s at its rect, its image is %s" % (png, path, px, want))
        checked += 1
    return checked


def run(exe, script, folder, window):
    cmd = [exe, "--network", "online", "--data-dir", os.path.join(folder, "data"), "--script", script,
           "--trace", os.path.join(folder, "trace.jsonl")]
    cmd += ["--window", "1280x720"] if window else ["--headless"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    p = subprocess.run(cmd, cwd=folder, env=env, capture_output=True, text=True, timeout=280)
    if p.returncode != 0:
        sys.exit("%s run exited %d:\n%s" % ("window" if window else "headless", p.returncode, p.stderr[-3000:]))
    return p.stderr


def trace(folder):
    out = []
    for line in open(os.path.join(folder, "trace.jsonl")):
        r = json.loads(line)
        if r["kind"] == "runner_start":
            r.pop("headless")
        out.append(r)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--script", required=True)
    a = ap.parse_args()
    script, exe = os.path.abspath(a.script), os.path.abspath(a.exe)
    failures = []
    with tempfile.TemporaryDirectory() as win, tempfile.TemporaryDirectory() as head:
        err = run(exe, script, win, True)
        if "window (scripted)" not in err:
            sys.exit("no window was opened:\n" + err[-2000:])
        run(exe, script, head, False)
        tw, th = trace(win), trace(head)
        if tw != th:
            for i, (x, y) in enumerate(zip(tw, th)):
                if x != y:
                    failures.append("traces part at line %d:\n  window:   %s\n  headless: %s" % (i + 1, x, y))
                    break
            else:
                failures.append("traces differ in length: %d window, %d headless" % (len(tw), len(th)))
        for shot, dump, least in [("policy", "policy", 2), ("menu", "menu", 8), ("city", "city", 3)]:
            n = check_shot(os.path.join(win, shot + ".png"), os.path.join(win, dump + ".json"), failures)
            if n < least:
                failures.append("%s: only %d buttons could be checked" % (shot, n))
        if not os.path.exists(os.path.join(win, "vehicles.png")):
            failures.append("no vehicles.png")
        keep = os.environ.get("CITYPATROL_KEEP_SHOTS")
        if keep:
            os.makedirs(keep, exist_ok=True)
            for f in os.listdir(win):
                if f.endswith(".png"):
                    os.replace(os.path.join(win, f), os.path.join(keep, f))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
