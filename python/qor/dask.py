"""A batch of runs spread over a Dask cluster (dask.distributed).

    from dask.distributed import Client, LocalCluster
    import qor, qor.dask
    s = qor.load("examples/sierpinski.tdp")
    with LocalCluster(n_workers=2) as cluster, Client(cluster) as client:
        batch = qor.dask.runs(s, range(10_000), client)

The system travels to the workers pickled by the texts of its files (read
once where it was loaded), so the workers need not see the same files. The
seeds are cut into blocks; each block is one task, grown on the worker by
qor.runs on its threads, and the records come back in the order of the seeds.
"""
import qor


def _grow_block(system, seeds, jobs, steps, max_memory, concentrations, maximize):
    return qor.runs(system, seeds, jobs=jobs, steps=steps, max_memory=max_memory, concentrations=concentrations,
                    maximize=maximize, as_frame=False).records


def runs(system, seeds, client, block=100, jobs=1, steps=None, max_memory=None, concentrations=None, maximize=False,
         as_frame=None):
    """Grows one run per seed on the workers of a dask.distributed Client, in
    blocks of `block` seeds (one task each, grown with `jobs` threads), and
    returns qor.Runs(records, assemblies) equal to what qor.runs grows here
    (but for the seconds each run took)."""
    if not isinstance(system, qor.System):
        raise TypeError(f"system must be a qor.System (qor.load), not {type(system).__name__}")
    if block < 1:
        raise ValueError(f"block must be 1 seed or more, not {block}")
    seeds = qor._seed_list(seeds)
    # Sent once: each task refers to the scattered system instead of carrying it.
    [remote] = client.scatter([system], broadcast=True)
    futures = [client.submit(_grow_block, remote, seeds[i:i + block], jobs, steps, max_memory, concentrations,
                             maximize, pure=False)
               for i in range(0, len(seeds), block)]
    records = [record for part in client.gather(futures) for record in part]
    return qor.Runs(qor._frame(records, as_frame), qor.terminal_assemblies(records))
