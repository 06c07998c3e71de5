#!/usr/bin/env python3
"""Lists the include circles in a source tree, and exits 1 when there is any.

A unit is a header and its source (core/photo/Blobs.h and Blobs.cpp are one unit), so a circle
is a unit reaching itself through the includes of other units. A folder circle is two or more
folders reaching each other: some arrow among them runs back up, and the lower folder can no
longer be understood, built or tested without the upper one. The layers are known as well: the
core library below everything, the main window's folder above everything; an arrow from a layer
to one above it runs back up even without a circle.

Usage: include-circles.py [SOURCE_DIR]   (default: the src/ folder beside this script's folder)
"""

import argparse
import os
import re
import sys
from collections import defaultdict

# A folder's layer: core and its folders at the bottom, app (the main window) at the top.
def layer(folder):
    top = folder.split("/")[0]
    return 0 if top == "core" else 2 if top == "app" else 1


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
EXTENSIONS = (".h", ".cpp")


def read_units(root):
    """Each unit's includes of other units, with the file that makes each arrow."""
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(EXTENSIONS):
                files.append(os.path.relpath(os.path.join(folder, name), root))
    known = set(files)
    arrows = defaultdict(dict)  # unit -> {unit it includes: "file includes file"}
    units = set()
    for path in sorted(files):
        unit = os.path.splitext(path)[0]
        units.add(unit)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            # The source folder is the include root; a bare name is the including file's folder.
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            target = name if name in known else beside if beside in known else None
            if target is None:
                continue
            other = os.path.splitext(target)[0]
            if other != unit:
                arrows[unit].setdefault(other, f"{path} includes {target}")
    return units, arrows


def circles(nodes, edges):
    """The strongly connected parts with more than one node (Tarjan, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, targets = work[-1]
            advanced = False
            for other in targets:
                if other not in index:
                    index[other] = low[other] = counter
                    counter += 1
                    stack.append(other)
                    on_stack.add(other)
                    work.append((other, iter(sorted(edges.get(other, ())))))
                    advanced = True
                    break
                if other in on_stack:
                    low[node] = min(low[node], index[other])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    found.append(sorted(part))
    return sorted(found)


def shortest_way_round(part, edges):
    """One shortest circle through the part's first node, as the list of its nodes."""
    members = set(part)
    start = part[0]
    came_from = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for other in sorted(edges.get(node, ())):
                if other == start:
                    way = [node]
                    while came_from[way[-1]] is not None:
                        way.append(came_from[way[-1]])
                    return list(reversed(way)) + [start]
                if other in members and other not in came_from:
                    came_from[other] = node
                    following.append(other)
        frontier = following
    return part


def read_known(path):
    """The folder arrows known to run back up, each "A -> B", with what follows # as the reason."""
    known = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            arrow = line.split("#", 1)[0].strip()
            if arrow:
                a, _, b = (part.strip() for part in arrow.partition("->"))
                known.add((a, b))
    return known


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source", nargs="?", help="the source folder (default: the project's src/, "
                        "with the known arrows of include-circles.known)")
    parser.add_argument("--known", help="a file of folder arrows known to run back up, one "
                        "\"A -> B\" a line: listed, not counted, and counted when gone")
    args = parser.parse_args()
    root = args.source or os.path.join(here, "..", "src")
    known_file = args.known or (None if args.source else os.path.join(here, "include-circles.known"))
    if not os.path.isdir(root):
        print(f"include-circles: no folder {root}", file=sys.stderr)
        return 2
    known = read_known(known_file) if known_file else set()
    units, arrows = read_units(root)

    unit_circles = circles(units, arrows)
    for part in unit_circles:
        way = shortest_way_round(part, arrows)
        print("unit circle: " + " -> ".join(way))
        for a, b in zip(way, way[1:]):
            print(f"  {arrows[a][b]}")
        if len(part) > len(way) - 1:
            print("  with " + ", ".join(u for u in part if u not in way))

    folder_of = lambda unit: os.path.dirname(unit) or "."
    folder_arrows = defaultdict(lambda: defaultdict(list))
    for unit, targets in arrows.items():
        for other, why in targets.items():
            if folder_of(unit) != folder_of(other):
                folder_arrows[folder_of(unit)][folder_of(other)].append(why)
    gone = []
    for a, b in sorted(known):
        whys = folder_arrows[a].pop(b, None)
        if whys:
            print(f"known arrow back up: {a} -> {b} ({len(whys)} include"
                  f"{'s' if len(whys) > 1 else ''}): {whys[0]}")
        else:
            gone.append((a, b))
            print(f"known arrow gone: {a} -> {b}: take it off the list of known arrows")
    folders = {folder_of(u) for u in units}
    folder_circles = circles(folders, folder_arrows)
    for part in folder_circles:
        print("folder circle: " + " <-> ".join(part))
        members = set(part)
        # The arrow made by the fewest includes is the likeliest to be the one running back up.
        inside = sorted(
            ((len(whys), a, b, whys) for a in part for b, whys in folder_arrows[a].items()
             if b in members))
        for count, a, b, whys in inside:
            print(f"  {a} -> {b} ({count} include{'s' if count > 1 else ''}): {whys[0]}")

    upward = sorted((a, b, whys[0]) for a, targets in folder_arrows.items()
                    for b, whys in targets.items() if layer(b) > layer(a))
    for a, b, why in upward:
        print(f"arrow back up: {a} -> {b}: {why}")

    if unit_circles or folder_circles or upward or gone:
        print(f"{len(unit_circles)} unit circle(s), {len(folder_circles)} folder circle(s), "
              f"{len(upward)} arrow(s) back up, {len(gone)} known arrow(s) gone", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
