"""System.terminals(): every terminal assembly, as Qor_grow --terminals finds
them, with the hashes runs have, the tiles and grid a run gives, the first
differences, and the bounds that leave the search incomplete."""
import numpy as np
import pytest

import qor
from conftest import EXAMPLES, TWO_FIT, qor_grow, tile

# A race for (1,1) between two arms; the east arm's winner grows on north.
RACE = (tile("S", "E2a N2b") + tile("A1", "W2a N2c") + tile("A2", "S2c N2e") + tile("A3", "S2e")
        + tile("B1", "S2b E2d") + tile("B2", "W2d"))


def test_terminals_equal_qor_grow_and_every_run(write_system):
    path = write_system("race", RACE)
    system = qor.load(path)
    found = system.terminals()
    assert found.complete and found.stopped_by is None and found.count == 2
    (summary,) = qor_grow("--terminals", "--json", path)
    assert [a.hash for a in found.assemblies] == [a["hash"] for a in summary["terminals"]["assemblies"]]
    assert sorted(a.tile_count for a in found.assemblies) == [4, 5]
    runs = {system.grow(seed=s).hash for s in range(1, 41)}
    assert runs == {a.hash for a in found.assemblies}
    (difference,) = found.differences
    assert difference["location"] == (1, 1, 0)
    assert {difference["types"][0], difference["types"][1]} == {"A2", "B2"}


def test_an_assembly_reads_as_a_run_does():
    system = qor.load(EXAMPLES / "sierpinski.tdp")
    (assembly,) = system.terminals().assemblies
    run = system.grow(seed=3)
    assert assembly.hash == run.hash and assembly.tile_count == run.tile_count
    for mine, theirs in zip(assembly.tiles(), run.tiles()):
        assert np.array_equal(mine, theirs) if isinstance(mine, np.ndarray) else mine == theirs
    assert np.array_equal(assembly.grid(), run.grid())


def test_bounds_and_refusal(write_system):
    seeds = [f"S {3 * i} 0" for i in range(6)]
    system = qor.load(write_system("many", TWO_FIT, seeds))
    assert system.terminals().count == 64
    bounded = system.terminals(max_states=10)
    assert not bounded.complete and bounded.stopped_by == "max states" and bounded.count < 64
    assert "incomplete" in repr(bounded)
    with pytest.raises(ValueError, match="max_states"):
        system.terminals(max_states=0)
    program = qor.load(write_system("program", TWO_FIT, temperature="2;1"))
    with pytest.raises(ValueError, match="temperature program"):
        program.terminals()
