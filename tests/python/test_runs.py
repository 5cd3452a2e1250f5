"""Batches of runs: qor.runs grows what Qor_grow --runs grows, as records and
distinct terminal assemblies; a system is pickled by its files' texts."""
import pickle
import shutil

import pytest

import qor
from conftest import EXAMPLES, qor_grow, random_row, without_seconds


def test_runs_equal_qor_grow_runs(write_system):
    path = write_system("row", random_row())
    system = qor.load(path)
    batch = qor.runs(system, seeds=range(5, 85), jobs=2, as_frame=False)
    *lines, summary = qor_grow("--runs", 80, "--jobs", 2, "--seed", 5, path)
    assert [without_seconds(r) for r in batch.records] == [without_seconds(r) for r in lines]
    assert batch.assemblies == summary["summary"]["assemblies"]
    # Eight places of two choices each: many terminal assemblies, each once or a few times.
    assert 20 < len(batch.assemblies) <= 80 and sum(a["count"] for a in batch.assemblies) == 80
    assert qor.terminal_assemblies(batch.records) == batch.assemblies


def test_runs_take_any_seeds_in_their_order_and_check_them(write_system):
    system = qor.load(write_system("row", random_row()))
    seeds = [42, 7, 42, 4_000_000_000]
    records = qor.runs(system, seeds, jobs=3, as_frame=False).records
    assert [r["seed"] for r in records] == seeds
    assert records[0]["hash"] == records[2]["hash"] == system.grow(seed=42).hash
    assert records[3]["hash"] == system.grow(seed=4_000_000_000).hash
    for seeds, error in [([-1], ValueError), ([2**32], ValueError), (["1"], TypeError), ([1.5], TypeError)]:
        with pytest.raises(error, match=r"seeds\[0\]"):
            qor.runs(system, seeds)
    with pytest.raises(TypeError, match="qor.System"):
        qor.runs("row.tdp", [1])
    assert qor.runs(system, [], as_frame=False) == qor.Runs([], [])


def test_runs_as_a_data_frame():
    pandas = pytest.importorskip("pandas")
    batch = qor.runs(qor.load(EXAMPLES / "sierpinski.tdp"), seeds=range(4), jobs=2)
    assert isinstance(batch.records, pandas.DataFrame)
    assert list(batch.records.columns) == qor.RECORD_COLUMNS
    assert batch.records["tiles"].tolist() == [1089] * 4 and batch.records["terminal"].all()
    assert batch.assemblies == [{"hash": batch.records["hash"][0], "count": 4, "tiles": 1089, "first_seed": 0}]


def test_a_pickled_system_grows_without_its_files(tmp_path, write_system):
    folder = tmp_path / "gone"
    folder.mkdir()
    for name in ("sierpinski.tds", "sierpinski.tdp"):
        shutil.copy(EXAMPLES / name, folder / name)
    system = qor.load(folder / "sierpinski.tdp")
    data = pickle.dumps(system)
    shutil.rmtree(folder)
    copy = pickle.loads(data)
    assert copy.tile_types == system.tile_types and copy.path == system.path
    assert copy.grow(seed=9).hash == system.grow(seed=9).hash
    from_tds = qor.load_tile_set(EXAMPLES / "sierpinski.tds", seeds=[("corner", 0, 0)], temperature=2)
    assert pickle.loads(pickle.dumps(from_tds)).grow(seed=2).hash == from_tds.grow(seed=2).hash
