#!/usr/bin/env python3
"""Checks that every include of a layer's file stays within what its library links.

The libraries, their folders and their direct links come from the build (LAYERS_FILE, written by CMake's
game_write_layers into the build tree), so this check and the link step read one map. A source or header
belongs to the library of its nearest folder (framework/startup is gamelib's, the rest of framework/ is
framework's). An include of another library's file is allowed when the including library links that one,
directly or through others; each one that is not is printed, and the exit status is 1. The links
themselves are checked for cycles by CMake (game_check_link_cycles), so allowed includes form none.
    scripts/check-layers.py SOURCE_DIR LAYERS_FILE
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


class Layers:
    def __init__(self, libraries):
        self.links = {name: set(entry["links"]) for name, entry in libraries.items()}
        # Nearest folder first: the longest one that holds a path names its library.
        self.folders = sorted(((folder, name) for name, entry in libraries.items() for folder in entry["folders"]),
                              key=lambda pair: -len(pair[0]))

    def library(self, path):
        """The library a path from the source root belongs to, or None outside every library."""
        for folder, name in self.folders:
            if path.startswith(folder + "/"):
                return name
        return None

    def closure(self, name):
        """Every library that `name` links, directly or through others."""
        seen, todo = set(), [name]
        while todo:
            for link in self.links.get(todo.pop(), ()):
                if link not in seen:
                    seen.add(link)
                    todo.append(link)
        return seen


def layer_sources(root, layers):
    """Every source and header below the libraries' folders, as paths from the source root."""
    sources = set()
    for folder, _ in layers.folders:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    sources.add(os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/"))
    return sorted(sources)


def stray_includes(root, layers):
    """(source, included path, its library, the source's library) for every include outside the link closure."""
    found = []
    for source in layer_sources(root, layers):
        here = layers.library(source)
        allowed = layers.closure(here)
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for line in text:
                match = INCLUDE.match(line)
                there = match and layers.library(match.group(1))
                if there and there != here and there not in allowed:
                    found.append((source, match.group(1), there, here))
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    root, layers_file = sys.argv[1], sys.argv[2]
    with open(layers_file, encoding="utf-8") as text:
        layers = Layers(json.load(text))
    stray = stray_includes(root, layers)
    if not stray:
        print("every include between the libraries follows their links")
        return 0
    print(f"{len(stray)} include(s) reach a library that the including one does not link:")
    for source, included, there, here in stray:
        print(f"  {source} includes {included}: {here} does not link {there}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
