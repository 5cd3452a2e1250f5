"""Growing one run: the same values as Qor_grow for the same seed, the
assembly as NumPy arrays, the history, steps taken back, the local
determinism report, pictures and the limits."""
import sys
import threading
import time

import numpy as np
import pytest

import qor
from conftest import EXAMPLES, SQUARE, TWO_FIT, qor_grow, random_row, without_seconds


@pytest.fixture(scope="module")
def sierpinski():
    return qor.load(EXAMPLES / "sierpinski.tdp")


@pytest.mark.parametrize("example, seed, steps", [("sierpinski", 1, None), ("sierpinski", 7, 300),
                                                   ("tempprogram", 3, None), ("cube3d", 2, None), ("row", 11, None)])
def test_a_run_has_the_values_qor_grow_prints_for_its_seed(write_system, example, seed, steps):
    path = write_system("row", random_row()) if example == "row" else EXAMPLES / f"{example}.tdp"
    run = qor.load(path).grow(seed=seed, steps=steps)
    step_args = ["--steps", steps] if steps else []
    [expected] = qor_grow("--json", "--seed", seed, *step_args, path)
    assert without_seconds(run.as_dict()) == without_seconds(expected)
    assert run.terminal == (steps is None)
    assert not run.limited and run.limit is None


def test_tiles_grid_and_bounds_agree(sierpinski):
    run = sierpinski.grow(seed=1)
    x, y, z, kind, names = run.tiles()
    assert all(column.dtype == np.int32 and len(column) == 1089 for column in (x, y, z, kind))
    assert names == sierpinski.tile_types and (z == 0).all()
    # In location order (z, y, x), each location once.
    order = np.lexsort((x, y, z))
    assert (order == np.arange(len(x))).all()
    assert run.bounds() == ((0, 0, 0), (32, 32, 0))
    grid = run.grid()
    assert grid.shape == (33, 33) and (grid >= 0).sum() == 1089
    assert (grid[y, x] == kind).all()
    assert names[grid[0, 0]] == "corner"
    # The square's cell (x, y) holds C(x + y, x) mod 2: x & y == 0 is a 1-tile.
    ones = [names[grid[j, i]] for i in range(1, 33) for j in range(1, 33) if i & j == 0]
    zeros = [names[grid[j, i]] for i in range(1, 33) for j in range(1, 33) if i & j != 0]
    assert {name.split("_")[0] for name in ones + zeros} == {"xor"}
    assert set(ones).isdisjoint(zeros)


def test_history_at_step_and_step_back_follow_the_recorded_steps(sierpinski):
    run = sierpinski.grow(seed=3)
    step, x, y, z, kind, names = run.history()
    assert len(step) == 1089 and step[0] == 0 and names[kind[0]] == "corner"
    assert (np.diff(step.astype(np.int64)) >= 0).all() and step[-1] == 1088
    final = run.tiles()
    for k in (0, 1, 500, 1088):
        at = run.at_step(k)
        mask = step <= k
        assert len(at.x) == mask.sum()
        assert sorted(zip(at.x, at.y, at.type)) == sorted(zip(x[mask], y[mask], kind[mask]))
    with pytest.raises(ValueError, match="beyond"):
        run.at_step(1089)
    earlier = run.at_step(600)
    assert run.step_back(488) == 488
    assert run.steps == 600 and not run.terminal
    now = run.tiles()
    assert all((a == b).all() for a, b in zip(now[:4], earlier[:4]))
    assert run.step_back(5000) == 600 and run.tile_count == 1
    # Grown on, the recorded steps are replayed: the same assembly again.
    run.grow()
    assert run.terminal and run.hash == sierpinski.grow(seed=3).hash
    assert all((a == b).all() for a, b in zip(run.tiles()[:4], final[:4]))


def test_the_system_steps_back_the_run_its_latest_grow_made():
    system = qor.load(EXAMPLES / "sierpinski.tdp")
    assert system.run is None
    with pytest.raises(ValueError, match="no run yet"):
        system.step_back(1)
    run = system.grow(seed=3)
    assert system.run is run
    system.check(seed=5)  # a check grows a run of its own, not the system's latest
    earlier = qor.load(EXAMPLES / "sierpinski.tdp").grow(seed=3).at_step(1000)
    assert system.step_back(88) is run and run.steps == 1000 and not run.terminal
    assert all((a == b).all() for a, b in zip(run.tiles()[:4], earlier[:4]))
    assert system.step_back(5000).tile_count == 1
    newer = system.grow(seed=4)
    assert system.run is newer and run.tile_count == 1


def test_local_determinism_report(write_system, sierpinski):
    assert sierpinski.check(seed=1).locally_deterministic
    report = qor.load(write_system("two", TWO_FIT)).check(seed=4)
    assert not report and report.applicable and report.terminal_known
    [violation] = report.violations
    assert violation.condition == 2 and violation.location == (1, 0, 0)
    assert {violation.tile_type, violation.other_type} == {"A", "B"}
    assert violation.text and "\n" not in violation.text
    stopped = qor.load(write_system("sq", SQUARE)).grow(seed=1, steps=1).check()
    assert not stopped.terminal_known and not stopped.locally_deterministic


@pytest.mark.parametrize("suffix, labels, glue_marks", [("png", False, False), ("svg", True, True)])
def test_pictures_are_the_ones_qor_grow_draws(tmp_path, sierpinski, suffix, labels, glue_marks):
    run = sierpinski.grow(seed=1)
    ours, theirs = tmp_path / f"ours.{suffix}", tmp_path / f"theirs.{suffix}"
    run.picture(ours, size=300, labels=labels, glue_marks=glue_marks)
    flags = ["--labels"] * labels + ["--glue-marks"] * glue_marks
    qor_grow("--seed", 1, "--size", 300, *flags, "--picture", theirs, EXAMPLES / "sierpinski.tdp")
    assert ours.read_bytes() == theirs.read_bytes()
    assert run._repr_png_().startswith(b"\x89PNG\r\n\x1a\n")
    assert run._repr_svg_() == run.picture_bytes("svg", size=512).decode() and "<svg" in run._repr_svg_()
    with pytest.raises(ValueError, match=".png or .svg"):
        run.picture(tmp_path / "out.gif")
    with pytest.raises(OSError, match="no-folder"):
        run.picture(tmp_path / "no-folder" / "out.png")


def test_a_notebook_shows_a_large_run_as_png_only():
    run = qor.load(EXAMPLES / "staircase.tdp").grow(seed=1, steps=20001)
    assert run.tile_count > 20000
    assert run._repr_svg_() is None and run._repr_png_().startswith(b"\x89PNG")


def test_the_memory_budget_stops_growth_cleanly(sierpinski):
    run = sierpinski.grow(seed=1, max_memory=1)
    assert run.limited and run.limit == "memory budget" and not run.terminal
    assert run.steps < 1088 and len(run.tiles().x) == run.tile_count
    with pytest.raises(qor.LimitReached) as caught:
        sierpinski.grow(seed=1, max_memory=1, raise_on_limit=True)
    assert caught.value.limit == "memory budget" and caught.value.run.tile_count >= 1
    records = qor.runs(sierpinski, seeds=range(3), max_memory=1, as_frame=False).records
    assert [(r["limited"], r["limit"], r["terminal"]) for r in records] == [(True, "memory budget", False)] * 3


def test_growing_releases_the_gil():
    # The staircase never ends: a step count keeps the run going for a while.
    staircase = qor.load(EXAMPLES / "staircase.tdp")
    counter, seen, done = [0], {}, threading.Event()

    def grow():
        seen["before"] = counter[0]
        staircase.grow(seed=1, steps=400_000)
        seen["after"] = counter[0]
        done.set()

    # No forced switch of threads in the meantime: only a released GIL lets
    # this thread count while the other grows.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(5.0)
    try:
        thread = threading.Thread(target=grow)
        thread.start()
        while not done.is_set():
            counter[0] += 1
            if counter[0] % 1000 == 0:
                time.sleep(0.001)  # lets the other thread take the GIL back once it is done
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert seen["after"] - seen["before"] > 1000
