#!/usr/bin/python3
"""Growing from Python against growing with Qor_grow, side by side, and the
cost of reading an assembly of a million tiles into NumPy arrays.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_timing.py build/cli/Qor_grow [STEPS] [ROUNDS]

Grows the unbounded Sierpinski triangle (the system engine_bench grows) for
STEPS steps (default 10^6) with seed 1, ROUNDS times each way (default 5),
alternating, and prints the medians:
  - Qor_grow: the growth time it reports (--json "seconds") and the whole
    process (start, load, growth, hash, exit);
  - qor: the growth time the run reports (Run.seconds, measured as Qor_grow
    measures it) and the whole System.grow() call (load, growth, hash);
  - Run.tiles() on the grown run.
Prints numbers only; a benchmark, not a test.
"""
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

import qor


def tile(name, north, east, south, west):
    """A .tds block from (strength, label) pairs, north, east, south, west."""
    sides = {"NORTH": north, "EAST": east, "SOUTH": south, "WEST": west}
    text = f"TILENAME {name}\nLABEL {name}\n"
    text += "".join(f"{side}BIND {strength}\n" for side, (strength, _) in sides.items())
    text += "".join(f"{side}LABEL {label}\n" for side, (_, label) in sides.items())
    return text + "CREATE\n\n"


def sierpinski_tile_set():
    text = tile("seed", (2, "arm"), (2, "base"), (0, ""), (0, ""))
    text += tile("arm", (2, "arm"), (1, "1"), (2, "arm"), (0, ""))
    text += tile("base", (1, "1"), (2, "base"), (0, ""), (2, "base"))
    for s in (0, 1):
        for w in (0, 1):
            x = str(s ^ w)
            text += tile(f"rule{s}{w}", (1, x), (1, x), (1, str(s)), (1, str(w)))
    return text


def main():
    qor_grow = sys.argv[1]
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else 10**6
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    folder = pathlib.Path(tempfile.mkdtemp(prefix="qor-timing-"))
    (folder / "sierpinski.tds").write_text(sierpinski_tile_set())
    tdp = folder / "sierpinski.tdp"
    tdp.write_text("sierpinski.tds\nTemperature=2\nseed 0 0\n")
    system = qor.load(tdp)

    cli_growth, cli_process, py_growth, py_call, tiles_seconds = [], [], [], [], []
    for _ in range(rounds):
        start = time.perf_counter()
        out = subprocess.run([qor_grow, "--json", "--quiet", "--seed", "1", "--steps", str(steps), str(tdp)],
                             capture_output=True, text=True, check=True).stdout
        cli_process.append(time.perf_counter() - start)
        summary = json.loads(out.strip().splitlines()[-1])
        cli_growth.append(summary["seconds"])

        start = time.perf_counter()
        run = system.grow(seed=1, steps=steps)
        py_call.append(time.perf_counter() - start)
        py_growth.append(run.seconds)
        assert run.hash == summary["hash"], (run.hash, summary["hash"])

        start = time.perf_counter()
        tiles = run.tiles()
        tiles_seconds.append(time.perf_counter() - start)
        count = len(tiles.x)
        del run, tiles

    def line(name, values, against=None):
        median = statistics.median(values)
        extra = f"  ({100 * (median / against - 1):+.1f} % against Qor_grow)" if against else ""
        print(f"{name:<44} {median:8.3f} s   (of {', '.join(f'{v:.3f}' for v in values)}){extra}")
        return median

    print(f"unbounded Sierpinski, {steps} steps, seed 1, {rounds} rounds alternating; medians:")
    cli = line("Qor_grow growth (--json seconds)", cli_growth)
    cli_all = line("Qor_grow whole process", cli_process)
    line("qor growth (Run.seconds)", py_growth, cli)
    line("qor System.grow() call (load, growth, hash)", py_call, cli_all)
    line(f"Run.tiles() of {count} tiles", tiles_seconds)
    for path in folder.iterdir():
        path.unlink()
    folder.rmdir()


if __name__ == "__main__":
    main()
