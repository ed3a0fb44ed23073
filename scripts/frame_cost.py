#!/usr/bin/env python3
"""Sums a callgrind profile by source folder and prints note lines.

usage: frame_cost.py CALLGRIND_OUT FRAMES NAME

A folder's cost is the instructions of the source lines in it (inlined lines
count for the file they come from) plus the libraries it calls directly
(the C and C++ runtimes, Bullet, Box2D, ...); calls into another of our
folders count for that folder. Folders: engine, toolkit, game, promo, app.
"""
import re
import sys
from collections import defaultdict

FOLDER = re.compile(r"(?:^|/)(engine|toolkit|game|promo|app)/")


def folder(path):
    found = FOLDER.findall(path or "")
    return found[-1] if found else None


def main():
    profile, frames, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    names = {"fl": {}, "fn": {}}
    fn_file = {}
    self_cost = defaultdict(int)
    calls = []  # (caller folder, callee fn, callee file, inclusive cost)
    total = 0
    fl = fi = fn = cfn = cfl = None
    pending = False

    def resolve(kind, text):
        text = text.strip()
        m = re.match(r"\((\d+)\)(?: (.*))?$", text)
        if not m:
            return text
        if m.group(2) is not None:
            names[kind][m.group(1)] = m.group(2)
        return names[kind].get(m.group(1), "")

    with open(profile, errors="replace") as f:
        for line in f:
            if line.startswith("fl="):
                fl = fi = resolve("fl", line[3:])
            elif line.startswith(("fi=", "fe=")):
                fi = resolve("fl", line[3:])
            elif line.startswith("fn="):
                fn = resolve("fn", line[3:])
                fn_file.setdefault(fn, fl)
                fi = fl
            elif line.startswith(("cfl=", "cfi=")):
                cfl = resolve("fl", line[4:])
            elif line.startswith("cfn="):
                cfn = resolve("fn", line[4:])
            elif line.startswith("calls="):
                pending = True
            elif line[:1] in "0123456789+-*":
                parts = line.split()
                if len(parts) < 2:
                    continue
                cost = int(parts[-1])
                if pending:
                    calls.append((folder(fi), cfn, cfl, cost))
                    pending = False
                    cfl = None
                else:
                    self_cost[folder(fi)] += cost
                    total += cost
    by_folder = defaultdict(int)
    for key, cost in self_cost.items():
        if key is not None:
            by_folder[key] += cost
    for caller, callee, callee_file, cost in calls:
        if caller is None:
            continue
        if folder(fn_file.get(callee) or callee_file) is None:
            by_folder[caller] += cost
    print(f"note {name}_instructions {total} in {frames} frames, {total // max(frames, 1)} per frame")
    for key in ("engine", "toolkit", "game", "promo", "app"):
        if by_folder.get(key):
            share = 100.0 * by_folder[key] / max(total, 1)
            print(f"note {name}_instructions_{key} {by_folder[key] // max(frames, 1)} per frame ({share:.1f}%)")


main()
