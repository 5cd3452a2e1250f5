"""Loading systems: a .tdp file, a .tds file with a seed given in Python,
strict and lenient loads, and the errors of bad input."""
import pytest

import qor
from conftest import EXAMPLES, SQUARE, tile


def test_load_reads_the_system_and_changes_nothing_on_disk():
    path = EXAMPLES / "sierpinski.tdp"
    before = path.read_bytes()
    system = qor.load(path)
    assert system.temperature == 2
    assert len(system.tile_types) == 69 and "corner" in system.tile_types
    assert system.tile_set_path.endswith("sierpinski.tds")
    assert system.warnings == [] and not system.three_dimensional
    assert path.read_bytes() == before
    assert qor.load(EXAMPLES / "cube3d.tdp").three_dimensional


def test_a_tile_set_with_a_seed_given_in_python_grows_as_its_tdp_does():
    from_tdp = qor.load(EXAMPLES / "sierpinski.tdp").grow(seed=5)
    from_tds = qor.load_tile_set(EXAMPLES / "sierpinski.tds", seeds=[("corner", 0, 0)], temperature=2).grow(seed=5)
    assert (from_tds.hash, from_tds.tile_count, from_tds.steps) == (from_tdp.hash, 1089, 1088)
    # A temperature too high lets nothing attach.
    assert qor.load_tile_set(EXAMPLES / "sierpinski.tds", seeds=[("corner", 0, 0)], temperature=5).grow().tile_count == 1


# (tile set text, .tdp lines after the tile set line, problem expected, line expected, file ending)
BAD_FILES = [
    pytest.param(SQUARE, ["Temperature=2", "S 0 x"], "'x'", 3, ".tdp", id="coordinate-not-a-number"),
    pytest.param(SQUARE, ["Temperature=2", "Nowhere 0 0"], "Nowhere", 3, ".tdp", id="unknown-tile-type"),
    pytest.param(SQUARE, ["S 0 0"], "emperature", None, ".tdp", id="no-temperature"),
    pytest.param(SQUARE + "TILENAME X\nNORTHBIND two\nCREATE\n", ["Temperature=2", "S 0 0"], "two", None, ".tds",
                 id="strength-not-a-number"),
    pytest.param("", ["Temperature=2", "S 0 0"], "", None, ".tds", id="empty-tile-set"),
]


@pytest.mark.parametrize("tile_set, lines, problem, line, ending", BAD_FILES)
def test_bad_files_raise_load_error_naming_file_line_and_expectation(tmp_path, tile_set, lines, problem, line, ending):
    (tmp_path / "bad.tds").write_text(tile_set)
    (tmp_path / "bad.tdp").write_text("bad.tds\n" + "\n".join(lines) + "\n")
    with pytest.raises(qor.LoadError) as caught:
        qor.load(tmp_path / "bad.tdp")
    error = caught.value
    assert error.file.endswith(ending), error.problems
    assert problem in str(error)
    if line is not None:
        assert error.line == line and error.line_text == lines[line - 2]
    assert error.problems and all(p["text"] for p in error.problems)
    assert isinstance(error, ValueError)


def test_missing_files_name_the_file():
    with pytest.raises(qor.LoadError, match="nothing-here.tdp"):
        qor.load("/nonexistent/nothing-here.tdp")
    with pytest.raises(qor.LoadError, match="no-such.tds"):
        qor.load_tile_set("/nonexistent/no-such.tds", seeds=[("S", 0, 0)], temperature=2)


def test_lenient_load_grows_what_could_be_read_and_returns_the_warnings(tmp_path):
    (tmp_path / "half.tds").write_text(SQUARE)
    (tmp_path / "half.tdp").write_text("half.tds\nTemperature=2\nS 0 0\nNowhere 5 5\n")
    with pytest.raises(qor.LoadError):
        qor.load(tmp_path / "half.tdp")
    system = qor.load(tmp_path / "half.tdp", lenient=True)
    assert len(system.warnings) == 1 and "Nowhere" in system.warnings[0]
    assert system.grow(seed=1).tile_count == 4


def test_a_bad_seed_given_in_python_names_its_entry(tmp_path):
    (tmp_path / "sq.tds").write_text(SQUARE)
    with pytest.raises(qor.LoadError) as caught:
        qor.load_tile_set(tmp_path / "sq.tds", seeds=[("S", 0, 0), ("Nowhere", 1, 1)], temperature=2)
    assert caught.value.line == 4 and caught.value.line_text == "Nowhere 1 1"
    for seeds, error in [([("S", 0)], ValueError), ([("S", 0, "1")], TypeError), (["S 0 0"], TypeError),
                         ([("two words", 0, 0)], ValueError)]:
        with pytest.raises(error, match=r"seeds\[0\]"):
            qor.load_tile_set(tmp_path / "sq.tds", seeds=seeds, temperature=2)
