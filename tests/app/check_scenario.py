#!/usr/bin/env python3
"""Runs one scenario twice with `PROGRAM sim SCENARIO` and checks it.

The two runs must print byte-identical output and exit alike; the exit status must be the one
in SCENARIO.status (0 without the file); stdout must equal SCENARIO.expected line for line,
every line must be one JSON object, and each line of SCENARIO.stderr must appear in stderr.
--update rewrites SCENARIO.expected from the output, for a reviewed change.
"""
import argparse
import json
import pathlib
import subprocess
import sys


def run(program, scenario):
    return subprocess.run([program, "sim", str(scenario)], capture_output=True, timeout=100)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()

    scenario = pathlib.Path(args.scenario)
    expected_file = scenario.with_suffix(".expected")
    status_file = scenario.with_suffix(".status")
    stderr_file = scenario.with_suffix(".stderr")
    failures = []

    first = run(args.program, scenario)
    second = run(args.program, scenario)
    if first.stdout != second.stdout:
        failures.append("two runs printed different output")
    if first.returncode != second.returncode:
        failures.append(f"two runs exited differently: {first.returncode} and {second.returncode}")

    want_status = int(status_file.read_text().strip()) if status_file.exists() else 0
    if first.returncode != want_status:
        failures.append(f"exit status {first.returncode}, expected {want_status}")

    out = first.stdout.decode("utf-8")
    for number, line in enumerate(out.splitlines(), 1):
        try:
            if not isinstance(json.loads(line), dict):
                failures.append(f"line {number} is not a JSON object: {line}")
        except json.JSONDecodeError as e:
            failures.append(f"line {number} is not JSON ({e}): {line}")

    if args.update:
        expected_file.write_text(out)
    elif not expected_file.exists():
        failures.append(f"{expected_file} is missing; the output was:\n{out}")
    else:
        want = expected_file.read_text()
        if out != want:
            want_lines, got_lines = want.splitlines(), out.splitlines()
            for i in range(max(len(want_lines), len(got_lines))):
                w = want_lines[i] if i < len(want_lines) else "<none>"
                g = got_lines[i] if i < len(got_lines) else "<none>"
                if w != g:
                    failures.append(f"line {i + 1} differs:\n  expected {w}\n  got      {g}")
                    break
            failures.append(f"full output:\n{out}")

    err = first.stderr.decode("utf-8", "replace")
    if stderr_file.exists():
        for fragment in stderr_file.read_text().splitlines():
            if fragment and fragment not in err:
                failures.append(f"stderr lacks '{fragment}'; it was:\n{err}")

    if failures:
        print(f"{scenario}:", *failures, sep="\n", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
