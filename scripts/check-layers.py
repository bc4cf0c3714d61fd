#!/usr/bin/env python3
"""Checks that the game's libraries include one another without a cycle.

Every quoted include between two libraries is an edge (a source file belongs to the library of its folder,
as cmake/Modules.cmake builds them); a cycle is printed with one include of each edge, and the exit status
is 1. The link graph is checked by CMake itself (game_check_link_cycles).
    scripts/check-layers.py [SOURCE_DIR]
"""
import os
import re
import sys

LAYERS = ("engine", "framework", "refdata", "model", "ads", "ui", "scene", "app")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def library(path):
    """The library a source path belongs to, or None for a file outside the game's libraries."""
    parts = path.split("/")
    if parts[0] not in LAYERS or len(parts) < 2:
        return None
    if parts[0] == "engine":
        return "engine_" + parts[1]
    if parts[0] == "app" or parts[:2] == ["framework", "startup"]:
        return "gamelib"  # start-up is built with the program's pieces
    return parts[0]


def include_edges(root):
    edges = {}
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                source = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                here = library(source)
                with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
                    for line in text:
                        match = INCLUDE.match(line)
                        there = match and library(match.group(1))
                        if there and there != here:
                            edges.setdefault(here, {}).setdefault(there, f"{source} includes {match.group(1)}")
    return edges


def find_cycle(edges):
    """One cycle as a list of libraries (first == last), or None."""
    state = {}  # 1: on the current path, 2: done
    path = []

    def visit(lib):
        state[lib] = 1
        path.append(lib)
        for dep in sorted(edges.get(lib, {})):
            if state.get(dep) == 1:
                return path[path.index(dep):] + [dep]
            if dep not in state and (cycle := visit(dep)):
                return cycle
        path.pop()
        state[lib] = 2
        return None

    for lib in sorted(edges):
        if lib not in state and (cycle := visit(lib)):
            return cycle
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    edges = include_edges(root)
    cycle = find_cycle(edges)
    if not cycle:
        print("the includes between the libraries form no cycle")
        return 0
    print("the libraries include one another in a cycle: " + " -> ".join(cycle))
    for here, there in zip(cycle, cycle[1:]):
        print(f"  {here} -> {there}: {edges[here][there]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
