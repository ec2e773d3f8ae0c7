#!/usr/bin/env python3
"""Checks the #include lines of src/ against the layers of the house.

Each area of src/ lies on a floor; a file may include files of its own
area, of any area on a lower floor, and nothing else. Areas on one floor
do not include each other. Some headers are an area's internals: only
files of their own folder may include them. The compiler stands beside
the run-time system: it may include the platform and the procedure names,
nothing more. docs/design.md shows the same picture.

Usage: check_includes.py SRC_FOLDER
Prints one line per include that breaks the rules and exits 1 when there
is any; prints "includes: N files, all downward" and exits 0 otherwise.
"""
import os
import re
import sys

# Floors, bottom up. An area is a folder of src/ (platform counts as one).
FLOORS = [
    ["platform"],
    ["base"],
    ["linker"],
    ["control"],
    ["memory"],
    ["store"],
    ["objects"],
    ["values"],
    ["io"],
    ["display", "devices"],
    ["host"],
    ["(executable)"],  # the files at the top of src/: main.cpp
]

# The compiler's own rule: what it may include beside itself.
COMPILER_MAY_INCLUDE = ["platform/", "linker/procedure_names.h"]

# Headers only their own folder may include.
INTERNAL = [
    "platform/cpu/alu.h",
    "platform/cpu/decode.h",
    "store/chunks/heap_cache.h",
    "store/chunks/index_cache.h",
    "store/layer3/pid_filter.h",
    "store/pids/pid_index.h",
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def area_of(path):
    return path.split("/", 1)[0] if "/" in path else "(executable)"


def floor_of(area):
    for level, areas in enumerate(FLOORS):
        if area in areas:
            return level
    return None


def problems(src):
    found = []
    files = 0
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            files += 1
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            here = area_of(rel)
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target:
                        continue  # a file beside it, or a system header
                    where = f"{rel}:{number}: includes {target}"
                    if target in INTERNAL and os.path.dirname(target) != os.path.dirname(rel):
                        found.append(f"{where}: an internal header of {os.path.dirname(target)}/")
                        continue
                    there = area_of(target)
                    if here == "compiler":
                        if there != "compiler" and not any(
                                target.startswith(p) for p in COMPILER_MAY_INCLUDE):
                            found.append(f"{where}: the compiler uses only the platform and the procedure names")
                        continue
                    if there == "compiler":
                        if here not in ("host",):
                            found.append(f"{where}: only host/ wires in the compiler")
                        continue
                    if here == there:
                        continue
                    a, b = floor_of(here), floor_of(there)
                    if a is None or b is None:
                        found.append(f"{where}: {here if a is None else there}/ is on no floor")
                    elif b > a:
                        found.append(f"{where}: runs upward, from {here}/ to {there}/")
                    elif b == a:
                        found.append(f"{where}: {here}/ and {there}/ stand on one floor")
    return files, found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-3], file=sys.stderr)
        return 2
    files, found = problems(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f"includes: {len(found)} against the layers", file=sys.stderr)
        return 1
    print(f"includes: {files} files, all downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
