"""The arealyx module against arealyx-cli: the same records, the same errors, and a Dask run that
loses a worker and no file."""

import json
import os
import shutil
import signal
import subprocess

import pytest

import arealyx
import pictures

CLI = os.environ["AREALYX_CLI"]
SOURCE = os.environ["AREALYX_SOURCE_DIR"]


def cli_json(command, arguments, files, cwd):
    """What arealyx-cli says in JSON, parsed; its exit status must be 0."""
    run = subprocess.run([CLI, command, "--format", "json", *arguments, *files], cwd=cwd,
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout)


def cli_error(command, arguments, files, cwd):
    """arealyx-cli's message on stderr, without its name and line break."""
    run = subprocess.run([CLI, command, *arguments, *files], cwd=cwd, capture_output=True,
                         text=True, check=False)
    assert run.returncode != 0
    return run.stderr.splitlines()[0].removeprefix("arealyx-cli: ")


def assert_same(ours, theirs, where="record"):
    """Equal value by value and of the same Python type: an int where the CLI wrote an integer, a
    float with the very same bits where it wrote a decimal."""
    assert type(ours) is type(theirs), f"{where}: {ours!r} against {theirs!r}"
    if isinstance(ours, dict):
        assert sorted(ours) == sorted(theirs), f"{where}: keys differ"
        for key in ours:
            assert_same(ours[key], theirs[key], f"{where}.{key}")
    elif isinstance(ours, list):
        assert len(ours) == len(theirs), f"{where}: lengths differ"
        for i, (a, b) in enumerate(zip(ours, theirs)):
            assert_same(a, b, f"{where}[{i}]")
    else:
        assert ours == theirs, f"{where}: {ours!r} against {theirs!r}"


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    here = tmp_path_factory.mktemp("pictures")
    pictures.objects_picture(here / "objects.bmp")
    pictures.outline_picture(here / "outline.bmp")
    shutil.copy(os.path.join(SOURCE, "fuzz", "corpus", "pdf", "room.pdf"), here / "room.pdf")
    shutil.copy(os.path.join(SOURCE, "fuzz", "corpus", "jpeg", "exif.jpg"), here / "photo.jpg")
    return here


# The module's options (keyword arguments) and the CLI's, written out separately so a wrong
# translation of either shows.
MEASURE_CASES = [
    ("objects.bmp", dict(find="objects", per_figure=True, unit="mm"),
     ["--find", "objects", "--per-figure", "--unit", "mm"]),
    ("objects.bmp", dict(find="objects", min_area=0.5, per_figure=True, exclude_edge=True),
     ["--find", "objects", "--min-area", "0.5", "--per-figure", "--exclude-edge"]),
    ("outline.bmp", dict(seed=[(50, 40)], unit="in"), ["--seed", "50,40", "--unit", "in"]),
    ("outline.bmp", dict(seed=[(50, 40), (11, 16)], border=True, dpi="150x120"),
     ["--seed", "50,40", "--seed", "11,16", "--border", "--dpi", "150x120"]),
    ("room.pdf", dict(find="enclosed", map_scale="1:100", unit="m", pdf_dpi=150,
                      polygon=[[(0, 0), (300, 0), (300, 200.5)]]),
     ["--find", "enclosed", "--map-scale", "1:100", "--unit", "m", "--pdf-dpi", "150",
      "--polygon", "0,0 300,0 300,200.5"]),
    ("photo.jpg", dict(seed=(3, 4), posterize="off", area_unit="mm2"),
     ["--seed", "3,4", "--posterize", "off", "--area-unit", "mm2"]),
]


@pytest.mark.parametrize("name,options,arguments", MEASURE_CASES)
def test_measure_equals_the_cli(folder, name, options, arguments, monkeypatch):
    monkeypatch.chdir(folder)
    ours = arealyx.measure(name, **options)
    assert_same(ours, cli_json("measure", arguments, [name], folder))


def test_several_files_equal_the_cli_in_their_order(folder, monkeypatch):
    monkeypatch.chdir(folder)
    names = ["room.pdf", "objects.bmp", "outline.bmp", "photo.jpg"]
    ours = arealyx.measure(names, find="objects", jobs=2)
    assert_same(ours, cli_json("measure", ["--find", "objects", "-j", "2"], names, folder))


@pytest.mark.parametrize("name", ["objects.bmp", "room.pdf", "photo.jpg"])
def test_info_equals_the_cli(folder, name, monkeypatch):
    monkeypatch.chdir(folder)
    assert_same(arealyx.info(name), cli_json("info", [], [name], folder)[0])


@pytest.mark.parametrize("options,arguments", [
    (dict(find="blobs"), ["--find", "blobs"]),
    (dict(colour="red"), ["--colour", "red"]),
    (dict(seed=(5,)), ["--seed", "5"]),
    (dict(threshold=300, find="objects"), ["--threshold", "300", "--find", "objects"]),
    (dict(border="yes"), ["--border=yes"]),
])
def test_a_wrong_option_is_a_value_error_with_the_cli_message(folder, options, arguments):
    with pytest.raises(ValueError) as raised:
        arealyx.measure(str(folder / "objects.bmp"), **options)
    assert str(raised.value) == cli_error("measure", arguments, ["objects.bmp"], folder)


def test_an_option_of_measure_given_to_info_is_a_value_error(folder):
    with pytest.raises(ValueError) as raised:
        arealyx.info(str(folder / "objects.bmp"), find="objects")
    assert str(raised.value) == cli_error("info", ["--find", "objects"], ["objects.bmp"], folder)


@pytest.mark.parametrize("name,content", [("missing.png", None), ("broken.jpg", b"\xff\xd8 no")])
def test_a_file_that_cannot_be_measured_raises_the_cli_message(folder, name, content,
                                                               monkeypatch):
    monkeypatch.chdir(folder)
    if content is not None:
        (folder / name).write_bytes(content)
    with pytest.raises(arealyx.Error) as raised:
        arealyx.measure(name)
    assert isinstance(raised.value, OSError)
    assert str(raised.value) == cli_error("measure", [], [name], folder)
    # The other files of the call are no excuse: the failing one still raises.
    with pytest.raises(arealyx.Error):
        arealyx.measure(["objects.bmp", name])


def test_the_version_is_the_cli_one():
    version = subprocess.run([CLI, "--version"], capture_output=True, text=True).stdout
    assert arealyx.__version__ and arealyx.__version__ in version


def test_dask_loses_no_file_when_a_worker_is_killed(tmp_path, monkeypatch):
    distributed = pytest.importorskip("distributed")
    names = []
    for i in range(8):
        name = tmp_path / f"scan{i}.bmp"
        pictures.blocks_picture(name, 1800, 2 + i)
        names.append(str(name))
    monkeypatch.chdir(tmp_path)
    expected = cli_json("measure", ["--find", "objects", "-j", "2"], names, tmp_path)

    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        futures = client.map(arealyx.measure, names, find="objects", pure=False)
        first = next(distributed.as_completed(futures))
        assert first.status == "finished"
        # The worker with the most tasks still to do dies without a word.
        processing = client.processing()
        victim = max(processing, key=lambda worker: len(processing[worker]))
        lost = processing[victim]
        assert lost, "the kill came after every task was done"
        pid = client.run(os.getpid, workers=[victim])[victim]
        os.kill(pid, signal.SIGKILL)
        results = client.gather(futures)
        # What the dead worker held or was working on now lives on the other workers.
        holders = client.who_has(futures)
        assert all(holders[key] and victim not in holders[key] for key in lost)
        print(f"{len(names)} files on 2 workers; killed worker {victim} (pid {pid}) with "
              f"{len(lost)} tasks, run again on {sorted({h for k in lost for h in holders[k]})}")

    assert_same([record for per_file in results for record in per_file], expected)
