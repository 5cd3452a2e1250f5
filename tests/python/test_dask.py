"""qor.dask.runs: a batch spread over a dask.distributed cluster gathers the
records qor.runs grows in this process."""
import pytest

import qor
from conftest import random_row, without_seconds

distributed = pytest.importorskip("dask.distributed")
import qor.dask  # noqa: E402


def test_a_local_cluster_grows_the_records_grown_here(write_system):
    system = qor.load(write_system("row", random_row()))
    here = qor.runs(system, range(200), jobs=2, as_frame=False)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=False, dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        there = qor.dask.runs(system, range(200), client, block=30, as_frame=False)
        with pytest.raises(ValueError, match="block"):
            qor.dask.runs(system, range(3), client, block=0)
    assert [without_seconds(r) for r in there.records] == [without_seconds(r) for r in here.records]
    assert there.assemblies == here.assemblies
