#!/usr/bin/env python3
"""The layer check on a tree of its own: includes along the links pass, transitive ones too, a folder
nested in another library's belongs to its own, and every include outside the link closure is named."""
import importlib.util
import json
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

LIBRARIES = {
    "low": {"folders": ["low"], "links": []},
    "mid": {"folders": ["mid"], "links": ["low"]},
    "side": {"folders": ["side"], "links": ["low"]},
    # Like start-up: a folder inside a lower library's, built with the top one.
    "top": {"folders": ["top", "low/start"], "links": ["mid"]},
}
FILES = {
    "low/a.h": "",
    "low/start/s.cpp": '#include "mid/b.h"\n#include "low/a.h"\n',
    "mid/b.h": '#include "low/a.h"\n#include <vector>\n',
    "side/d.h": '#include "low/a.h"\n',
    "top/c.cpp": '#include "low/a.h"\n#include "top/c.h"\n#include "side/d.h"\n',
    "top/c.h": "",
    "low/a.cpp": '#include "low/start/s.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def test_includes_outside_the_link_closure_are_named(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text in FILES.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            layers = check_layers.Layers(json.loads(json.dumps(LIBRARIES)))
            stray = check_layers.stray_includes(root, layers)
        self.assertEqual(stray, [
            ("low/a.cpp", "low/start/s.h", "top", "low"),
            ("top/c.cpp", "side/d.h", "side", "top"),
        ])


if __name__ == "__main__":
    sys.exit(unittest.main())
