#!/usr/bin/python3
"""A worked example of the Python module qor: a temperature sweep of the
Sierpinski example, then 1,000 runs of a nondeterministic system (comb.tds:
a row of "go" tiles ended by a "stop" tile, each go tile carrying a column of
"tooth" tiles ended by a "cap"), its distinct terminal assemblies counted,
a histogram of their sizes and pictures of the two most frequent ones.

    PYTHONPATH=build/python /usr/bin/python3 docs/python-example/example.py

(no PYTHONPATH once qor is installed). Writes histogram.png, first.png and
second.png beside itself; matplotlib (python3-matplotlib) draws the histogram.
"""
import collections
import pathlib

import qor

here = pathlib.Path(__file__).resolve().parent
examples = here.parents[1] / "examples"

# 1. The Sierpinski tile set at temperatures 1 to 3, 100 seeds each. At
#    temperature 1 one glue of strength 1 binds, so rule tiles attach
#    anywhere beside a matching glue and growth never ends: 5,000 steps a run.
print("temperature  terminal runs  distinct terminal assemblies  mean tiles")
for temperature in (1, 2, 3):
    system = qor.load_tile_set(examples / "sierpinski.tds", seeds=[("corner", 0, 0)], temperature=temperature)
    batch = qor.runs(system, seeds=range(100), steps=5000, as_frame=False)
    terminal = sum(record["terminal"] for record in batch.records)
    mean = sum(record["tiles"] for record in batch.records) / len(batch.records)
    print(f"{temperature:>11}  {terminal:>13}  {len(batch.assemblies):>28}  {mean:>10.1f}")

# 2. 1,000 runs of the comb, counted by terminal assembly.
comb = qor.load(here / "comb.tdp")
batch = qor.runs(comb, seeds=range(1000), jobs=2)
records = batch.records  # a pandas DataFrame when pandas is installed
print(f"\n{len(batch.assemblies)} distinct terminal assemblies in 1,000 runs of comb.tdp; the most frequent:")
for assembly in batch.assemblies[:5]:
    print(f"  {assembly['count']:>4} runs  {assembly['tiles']:>3} tiles  hash {assembly['hash']}  "
          f"(first seed {assembly['first_seed']})")

# 3. The histogram: how many runs ended in an assembly of each size.
try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("matplotlib is not installed (apt install python3-matplotlib): no histogram.png")
else:
    sizes = collections.Counter(int(tiles) for tiles in records["tiles"])
    figure, axes = plt.subplots(figsize=(6, 3.5), dpi=100)
    axes.bar(list(sizes), list(sizes.values()), color="#3c5ac8")
    axes.set_xlabel("tiles in the terminal assembly")
    axes.set_ylabel("runs (of 1,000)")
    axes.set_title(f"comb.tdp: {len(batch.assemblies)} distinct terminal assemblies")
    figure.tight_layout()
    figure.savefig(here / "histogram.png")
    print("wrote histogram.png")

# 4. The two most frequent assemblies, grown again from their first seeds and
#    drawn by Qor's own picture writer (as Qor_grow --picture draws them).
for name, assembly in zip(("first", "second"), batch.assemblies[:2]):
    run = comb.grow(seed=assembly["first_seed"])
    assert run.hash == assembly["hash"]
    run.picture(here / f"{name}.png", size=240)
    print(f"wrote {name}.png: {run.tile_count} tiles, {run.grid().shape[1]} x {run.grid().shape[0]} cells")
