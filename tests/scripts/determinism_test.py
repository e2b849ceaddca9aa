#!/usr/bin/env python3
"""scripts/determinism against two stand-in runners: it passes equal runs and names the first difference.

usage: determinism_test.py
Exit 0 when every case holds.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "determinism")

# A stand-in for the game: writes a trace, a `dump` file and the final dump. "--variant b" changes the
# rate_us trace's second line, or, with "exit", rate_us's exit code.
RUNNER = r'''
import os, sys
args = sys.argv[1:]
variant = args[args.index("--variant") + 1]
script = os.path.basename(args[args.index("--script") + 1])
trace = args[args.index("--trace") + 1]
lines = ['{"t":0.0,"kind":"runner_start"}', '{"t":0.02,"kind":"scene_loaded","name":"Menu"}']
if variant == "b" and script == "rate_us.txt":
    lines[1] = '{"t":0.020000001,"kind":"scene_loaded","name":"Menu"}'
open(trace, "w").write("\n".join(lines) + "\n")
open("menu.json", "w").write('{"path":"Canvas"}\n')
print('{"objects":[]}')
sys.exit(3 if variant == "exit" and script == "rate_us.txt" else 0)
'''


def check(runner, a, b):
    cmd = [sys.executable, CHECK, "--a", "%s %s --variant %s" % (sys.executable, runner, a),
           "--b", "%s %s --variant %s" % (sys.executable, runner, b), "--jobs", "2", "boot_to_menu", "rate_us"]
    proc = subprocess.run(cmd, capture_output=True, text=True)
    return proc.returncode, proc.stdout


def main():
    failed = 0

    def expect(ok, what, out):
        nonlocal failed
        print("%s %s" % ("ok  " if ok else "FAIL", what))
        if not ok:
            print(out)
        failed += not ok

    with tempfile.TemporaryDirectory() as work:
        runner = os.path.join(work, "runner.py")
        with open(runner, "w") as f:
            f.write(RUNNER)
        code, out = check(runner, "a", "a")
        expect(code == 0 and "2 passed, 0 failed" in out, "equal runs pass", out)
        code, out = check(runner, "a", "b")
        expect(code == 1 and "ok   boot_to_menu" in out and "1 passed, 1 failed" in out, "one pair differs", out)
        expect("FAIL rate_us: trace.jsonl differs first at line 2, column 10:" in out, "names script, file, line", out)
        expect('arm64: {"t":0.020000001,' in out, "shows both lines", out)
        code, out = check(runner, "a", "exit")
        expect(code == 1 and "FAIL rate_us: exit code differs first at line 1" in out, "exit codes compared", out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
