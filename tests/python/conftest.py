"""Shared pieces of the tests of the Python module: where the examples and the
built Qor_grow are (QOR_EXAMPLES_DIR, QOR_GROW; ctest sets both), small tile
sets written from glue descriptions, and Qor_grow run as a program."""
import json
import os
import pathlib
import subprocess

import pytest

EXAMPLES = pathlib.Path(os.environ.get("QOR_EXAMPLES_DIR", pathlib.Path(__file__).parents[2] / "examples"))
QOR_GROW = os.environ.get("QOR_GROW", "")

SIDES = {"N": "NORTH", "E": "EAST", "S": "SOUTH", "W": "WEST"}


def tile(name, glues, concentration=1):
    """One .tds block: glues as side letter, strength and label, "E2x N1a"."""
    text = f"TILENAME {name}\nLABEL {name}\n"
    if concentration > 1:
        text += f"CONCENTRATION {concentration}\n"
    for glue in glues.split():
        side = SIDES[glue[0]]
        digits = len(glue) - len(glue[1:].lstrip("0123456789"))
        text += f"{side}BIND {glue[1:digits]}\n{side}LABEL {glue[digits:]}\n"
    return text + "TILECOLOR rgb(10, 200, 30)\nCREATE\n\n"


def random_row():
    """A row of eight places east of S, each taking A<i> or B<i> at random:
    256 terminal assemblies."""
    text = tile("S", "E2c0")
    for i in range(1, 9):
        glues = f"W2c{i - 1}" + (f" E2c{i}" if i < 8 else "")
        text += tile(f"A{i}", glues) + tile(f"B{i}", glues)
    return text


# Directed: S holds H and V with strength 2; F needs both (1 + 1).
SQUARE = tile("S", "E2h N2v") + tile("H", "W2h N1a") + tile("V", "S2v E1b") + tile("F", "S1a W1b")
# A and B both fit east of S: not locally deterministic.
TWO_FIT = tile("S", "E2x") + tile("A", "W2x") + tile("B", "W2x")


@pytest.fixture
def write_system(tmp_path):
    """Writes NAME.tds and NAME.tdp (temperature 2, the seed lines given) and
    returns the .tdp path."""
    def write(name, tile_set, seed_lines=("S 0 0",), temperature=2):
        (tmp_path / f"{name}.tds").write_text(tile_set)
        tdp = tmp_path / f"{name}.tdp"
        tdp.write_text(f"{name}.tds\nTemperature={temperature}\n" + "".join(line + "\n" for line in seed_lines))
        return tdp
    return write


def qor_grow(*args):
    """Runs the built Qor_grow; its standard output's JSON lines."""
    if not QOR_GROW:
        pytest.skip("QOR_GROW names no Qor_grow (ctest sets it)")
    done = subprocess.run([QOR_GROW, *map(str, args)], capture_output=True, text=True, timeout=120)
    assert done.returncode in (0, 3), done.stderr
    return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]


def without_seconds(record):
    return {key: value for key, value in record.items() if key not in ("seconds", "tiles_per_second")}
