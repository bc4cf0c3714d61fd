#!/usr/bin/env python3
"""Compares a recorded session with its replay: the two --report files key by key (less what belongs
to the run and not to the game: the analytics file, the draw calls, the replay's own summary, the
built-in player's count of its taps) and,
when given, two PNG pictures pixel for pixel (colour only: a window has no alpha channel).
    compare-replay.py RECORDED.json REPLAYED.json [RECORDED.png REPLAYED.png]"""
import json
import struct
import sys
import zlib

NOT_THE_GAME = ("analyticsFile", "render", "replay")  # and stats/taps, the built-in player's own count


def report(path):
    data = json.load(open(path))
    for key in NOT_THE_GAME:
        data.pop(key, None)
    data.get("stats", {}).pop("taps", None)
    return data


def differences(a, b, where=""):
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                yield f"{where}/{key}: only in the {'recorded' if key in a else 'replayed'} report"
            else:
                yield from differences(a[key], b[key], f"{where}/{key}")
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{where}[{i}]")
    elif a != b:
        yield f"{where}: recorded {json.dumps(a)[:120]}, replayed {json.dumps(b)[:120]}"


def rgb_rows(path):
    """The picture's colour rows (8-bit RGB or RGBA PNG, no interlace)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: 8-bit RGB or RGBA only"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        rows.append(bytes(line[c] for c in range(stride) if c % channels < 3))
    return width, height, rows


def main(argv):
    found = list(differences(report(argv[1]), report(argv[2])))
    for line in found[:40]:
        print("report", line)
    ok = not found
    if len(argv) > 4:
        (w1, h1, a), (w2, h2, b) = rgb_rows(argv[3]), rgb_rows(argv[4])
        if (w1, h1) != (w2, h2):
            print(f"pictures: {w1} x {h1} recorded, {w2} x {h2} replayed")
            ok = False
        else:
            different = sum(sum(1 for x in range(0, len(r1), 3) if r1[x:x + 3] != r2[x:x + 3]) for r1, r2 in zip(a, b))
            print(f"pictures: {w1} x {h1}, {different} pixels differ")
            ok = ok and different == 0
    print("the replay matches" if ok else "the replay differs")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
