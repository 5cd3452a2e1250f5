"""Qor's tile assembly engine in Python.

    import qor
    s = qor.load("examples/sierpinski.tdp")      # or qor.load_tile_set(path, seeds=[...], temperature=2)
    r = s.grow(seed=1)                            # a Run: r.steps, r.tile_count, r.terminal, r.hash, ...
    x, y, z, type, names = r.tiles()              # NumPy columns, one row a tile
    batch = qor.runs(s, seeds=range(1000), jobs=8)

A run grows without the GIL, so runs on several Python threads, and the jobs
of qor.runs, grow side by side. qor.dask.runs spreads a batch over a Dask
cluster.
"""
from collections import namedtuple

from ._qor import (
    History,
    LimitReached,
    LoadError,
    LocalDeterminism,
    Run,
    System,
    TerminalAssembly,
    Terminals,
    Tiles,
    Violation,
    load,
    load_tile_set,
)
from ._qor import _runs

__all__ = [
    "History", "LimitReached", "LoadError", "LocalDeterminism", "Run", "Runs", "System", "TerminalAssembly",
    "Terminals", "Tiles", "Violation", "load", "load_tile_set", "runs",
]

#: What qor.runs returns: the records, one per seed in the order of the seeds
#: (a pandas DataFrame, or a list of dicts), and the distinct terminal
#: assemblies by hash, most frequent first (dicts: hash, count, tiles,
#: first_seed), as Qor_grow --runs prints them.
Runs = namedtuple("Runs", ["records", "assemblies"])

#: The columns of a record, in Qor_grow's order; "limit" only when limited.
RECORD_COLUMNS = ["seed", "steps", "tiles", "frontier", "seconds", "terminal", "limited", "hash", "limit"]


def _seed_list(seeds):
    values = []
    for i, seed in enumerate(seeds):
        if isinstance(seed, bool) or not isinstance(seed, int) and not hasattr(seed, "__index__"):
            raise TypeError(f"seeds[{i}]: a seed is a whole number, not {seed!r}")
        seed = int(seed)
        if not 0 <= seed <= 0xFFFFFFFF:
            raise ValueError(f"seeds[{i}]: {seed} is outside 0 .. 4294967295")
        values.append(seed)
    return values


def _frame(records, as_frame):
    if as_frame is False:
        return records
    try:
        import pandas
    except ImportError:
        if as_frame:
            raise
        return records
    return pandas.DataFrame.from_records(records, columns=RECORD_COLUMNS)


def runs(system, seeds, jobs=0, steps=None, max_memory=None, concentrations=None, maximize=False, as_frame=None):
    """Grows one run of `system` per seed on `jobs` threads (0: one per
    processor) without the GIL, as Qor_grow --runs does, and returns
    Runs(records, assemblies). Records are a pandas DataFrame when pandas can
    be imported (as_frame=None) or asked for (True), else a list of dicts.
    max_memory is the memory budget in bytes (none: half the machine's
    memory; 0: none)."""
    if not isinstance(system, System):
        raise TypeError(f"system must be a qor.System (qor.load), not {type(system).__name__}")
    if jobs < 0:
        raise ValueError(f"jobs must be 0 (one per processor) or more, not {jobs}")
    records, assemblies = _runs(system, _seed_list(seeds), jobs, steps, max_memory, concentrations, maximize)
    return Runs(_frame(records, as_frame), assemblies)


def terminal_assemblies(records):
    """The distinct terminal assemblies among records (dicts, or a
    DataFrame's rows) by hash, most frequent first, ties by the first record
    that has it: dicts with hash, count, tiles, first_seed. qor.dask.runs
    counts its gathered records with it."""
    if hasattr(records, "to_dict"):
        records = records.to_dict("records")
    kinds = {}
    for record in records:
        if not record["terminal"]:
            continue
        kind = kinds.setdefault(record["hash"], {"hash": record["hash"], "count": 0, "tiles": record["tiles"],
                                                 "first_seed": record["seed"], "order": len(kinds)})
        kind["count"] += 1
    ordered = sorted(kinds.values(), key=lambda kind: (-kind["count"], kind["order"]))
    return [{key: kind[key] for key in ("hash", "count", "tiles", "first_seed")} for kind in ordered]
