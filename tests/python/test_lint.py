"""System.lint(): the findings of the tile set linter as dicts, the same as
Qor_grow --lint finds, and nothing for a clean system."""
import json

import qor
from conftest import EXAMPLES, QOR_GROW, SQUARE, tile


def test_a_clean_system_has_no_findings(write_system):
    assert qor.load(write_system("square", SQUARE)).lint() == []
    assert qor.load(EXAMPLES / "sierpinski.tdp").lint() == []


def test_findings_name_kind_tile_types_sides_and_glues(write_system):
    # B shows only a strength-1 glue (never attaches at 2); A's east glue z
    # has no partner; the seed's second tile Z binds nothing.
    tiles = tile("S", "E2a") + tile("A", "W2a N1b E1z") + tile("B", "S1b") + tile("Z", "N3c") + tile("C", "S3c")
    findings = qor.load(write_system("lint", tiles, seed_lines=("S 0 0", "Z 0 5"))).lint()
    assert [(f["kind"], f["tile_types"], f["sides"], f["glues"]) for f in findings] == [
        ("never-attaches", ["B"], ["South"], ["b"]),
        ("unmatched-glue", ["A"], ["East"], ["z"]),
        ("glue-above-temperature", ["Z", "C"], ["North", "South"], ["c", "c"]),
        ("unstable-seed", ["Z"], [None], [None]),
    ]
    assert findings[0]["message"] == ("Tile type 'B' can never attach at temperature 2: no combination of its "
                                      "glues that can be matched reaches 2.")
    assert [f["warning"] for f in findings] == [False, False, True, False]
    assert findings[3]["sites"] == [{"tile_type": "Z", "side": None, "glue": None, "strength": None,
                                     "at": (0, 5, 0)}]


def test_python_and_qor_grow_find_the_same(write_system):
    import subprocess
    import pytest
    if not QOR_GROW:
        pytest.skip("QOR_GROW names no Qor_grow (ctest sets it)")
    path = write_system("dup", tile("S", "E2a") + tile("A", "W2a") + tile("B", "W2a"))
    run = subprocess.run([QOR_GROW, "--lint", "--json", str(path)], capture_output=True, text=True)
    assert run.returncode == 4
    from_grow = json.loads(run.stdout)["findings"]
    from_python = qor.load(path).lint()
    for finding in from_grow:
        for site in finding["sites"]:
            site["at"] = tuple(site["at"]) if site["at"] else None
    assert from_python == from_grow
    assert [f["kind"] for f in from_python] == ["duplicate-tile-types"]
