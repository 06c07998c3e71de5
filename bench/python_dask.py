#!/usr/bin/env python3
"""Dask's LocalCluster of two workers running arealyx.measure against `arealyx-cli measure -j 2`
on the same A4 300-dpi JPEGs, find="objects". Not a test: the machine is shared, so the two runs
are interleaved and the medians compared.

Usage: PYTHONPATH=build/python python3 bench/python_dask.py [--files 200] [--rounds 3]
       [--cli build/arealyx-cli] [--folder /tmp/arealyx-dask-bench]
"""

import argparse
import json
import os
import random
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import time

WIDTH, HEIGHT, DPI = 2480, 3508, 300  # A4 at 300 dpi
VARIANTS = 10


def write_leaves_bmp(path, seed):
    """Paper with a few dozen dark ellipses ("leaves") of random size and place."""
    rng = random.Random(seed)
    stride = WIDTH * 3
    rows = [bytearray(b"\xf0" * stride) for _ in range(HEIGHT)]
    for _ in range(rng.randint(20, 40)):
        cx, cy = rng.randint(150, WIDTH - 150), rng.randint(150, HEIGHT - 150)
        a, b = rng.randint(30, 140), rng.randint(30, 140)
        shade = bytes((rng.randint(20, 90), rng.randint(60, 140), rng.randint(20, 90)))
        for y in range(cy - b, cy + b + 1):
            half = int(a * (1 - ((y - cy) / b) ** 2) ** 0.5)
            rows[y][(cx - half) * 3:(cx + half + 1) * 3] = shade * (2 * half + 1)
    body = b"".join(bytes(r) for r in reversed(rows))
    ppm = round(DPI / 0.0254)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(body), ppm, ppm, 0, 0))
        f.write(body)


def make_jpegs(cli, folder, count):
    """`count` JPEGs, copies of a few distinct scans, written by arealyx-cli's own JPEG saver."""
    os.makedirs(folder, exist_ok=True)
    files = [os.path.join(folder, f"scan{i:03d}.jpg") for i in range(count)]
    if all(os.path.exists(f) for f in files):
        return files
    for v in range(VARIANTS):
        bmp = os.path.join(folder, f"variant{v}.bmp")
        write_leaves_bmp(bmp, v)
        subprocess.run([cli, "measure", "--posterize", "off", "--save-filled",
                        os.path.join(folder, f"variant{v}.jpg"), bmp],
                       check=True, capture_output=True)
        os.remove(bmp)
    for i, f in enumerate(files):
        shutil.copy(os.path.join(folder, f"variant{i % VARIANTS}.jpg"), f)
    return files


def cpu_seconds(usage):
    return usage.ru_utime + usage.ru_stime


def workers_cpu(client):
    """CPU seconds the worker processes have used so far, all together."""
    return sum(client.run(lambda: cpu_seconds(resource.getrusage(resource.RUSAGE_SELF))).values())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cli", default="build/arealyx-cli")
    parser.add_argument("--folder", default="/tmp/arealyx-dask-bench")
    args = parser.parse_args()

    import arealyx
    from distributed import Client, LocalCluster

    files = make_jpegs(args.cli, args.folder, args.files)
    print(arealyx.info(files[0]))
    started = time.perf_counter()
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        client.wait_for_workers(2)
        print(f"cluster up in {time.perf_counter() - started:.1f} s (not counted)")
        cli_times, dask_times, cli_cpu, dask_cpu = [], [], [], []
        for round_ in range(args.rounds):
            before = cpu_seconds(resource.getrusage(resource.RUSAGE_CHILDREN))
            t = time.perf_counter()
            run = subprocess.run([args.cli, "measure", "-j", "2", "--find", "objects",
                                  "--format", "json", *files], capture_output=True, check=True)
            cli_times.append(time.perf_counter() - t)
            cli_cpu.append(cpu_seconds(resource.getrusage(resource.RUSAGE_CHILDREN)) - before)
            before = workers_cpu(client)
            t = time.perf_counter()
            futures = client.map(arealyx.measure, files, find="objects", pure=False)
            records = [r for per_file in client.gather(futures) for r in per_file]
            dask_times.append(time.perf_counter() - t)
            dask_cpu.append(workers_cpu(client) - before)
            assert len(records) == len(files)
            assert records == json.loads(run.stdout), "the cluster's records differ from the CLI's"
            print(f"round {round_ + 1}: cli {cli_times[-1]:.2f} s ({cli_cpu[-1]:.1f} s of CPU), "
                  f"dask {dask_times[-1]:.2f} s ({dask_cpu[-1]:.1f} s of CPU in the workers)",
                  flush=True)
    cli, dask = statistics.median(cli_times), statistics.median(dask_times)
    print(f"{len(files)} files, medians: arealyx-cli -j 2 {cli:.2f} s, Dask LocalCluster of 2 "
          f"workers {dask:.2f} s, ratio {dask / cli:.3f}; CPU ratio "
          f"{statistics.median(dask_cpu) / statistics.median(cli_cpu):.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
