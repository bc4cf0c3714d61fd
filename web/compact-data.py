#!/usr/bin/env python3
"""The browser's copy of the data folder: every JSON file rewritten without its indentation (the game
reads them the same; the download is smaller), everything else copied as it is. A file that does not
read as plain JSON (a comment in it) is copied untouched, for the game to judge.
    web/compact-data.py DATA_DIR OUT_DIR"""
import json
import shutil
import sys
from pathlib import Path


def compact(source: Path, target: Path) -> None:
    if source.suffix == ".json":
        try:
            text = json.loads(source.read_text(encoding="utf-8"))
            target.write_text(json.dumps(text, separators=(",", ":"), ensure_ascii=False), encoding="utf-8")
            return
        except (ValueError, UnicodeDecodeError):
            pass
    shutil.copyfile(source, target)


def main() -> None:
    data, out = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    for source in sorted(data.rglob("*")):
        target = out / source.relative_to(data)
        if source.is_dir():
            target.mkdir(parents=True, exist_ok=True)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            compact(source, target)


if __name__ == "__main__":
    main()
