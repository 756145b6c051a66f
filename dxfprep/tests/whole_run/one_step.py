#!/usr/bin/env python3
"""The DAT file of one run (dxfprep IN OUT.dat) against the two-step path
(dxfprep IN OUT.dxf, then the converter): the same bytes, for every drawing
of the golden cases with their options, with and without --order, and for
generated drawings of blocks and curves. The records the report says the
DAT file gets are counted in it. Where the converter meets a value beyond
the range of a double, the one-step run must fail and write nothing.

Usage: one_step.py DXFPREP DXF2DAT WORK_DIR
"""
import pathlib
import re
import shutil
import subprocess
import sys

TESTS = pathlib.Path(__file__).parent.parent
RECORDS = re.compile(r"dxf2dat will make ([\d,]+) L, ([\d,]+) A and ([\d,]+) C records")


def drawings(work):
    """(name, input, options) for each drawing to try."""
    for case in sorted((TESTS / "golden").iterdir()):
        source = case / "files" / "input.dxf"
        args = [a for a in (case / "args").read_text().split("\n") if a]
        # Only the cases that prepare input.dxf into output.dxf or
        # output.dat and succeed.
        if (not source.is_file() or args[-2:-1] != ["input.dxf"]
                or args[-1] not in ("output.dxf", "output.dat")
                or (case / "expected.status").read_text().strip() != "0"):
            continue
        # The report is read, so it must not be silenced.
        yield case.name, source, [a for a in args[:-2] if a not in ("--quiet", "-q")]
    yield "one-step-overflow", TESTS / "golden/one-step-overflow/files/input.dxf", []
    for count in (40, 300):
        made = work / f"large_{count}.dxf"
        subprocess.run([sys.executable, str(TESTS.parent / "bench/make_large_drawing.py"),
                        str(count), str(made)], check=True, stdout=subprocess.DEVNULL)
        yield made.stem, made, []


def counted(dat):
    text = dat.read_bytes().decode("ascii", errors="replace")
    kinds = [line[:1] for line in text.split("\r\n") if line]
    return kinds.count("L"), kinds.count("A"), kinds.count("C")


def check(dxfprep, dxf2dat, folder, source, options):
    folder.mkdir(parents=True)
    shutil.copy(source, folder / "d.dxf")
    two = subprocess.run([dxfprep, *options, "d.dxf", "p.dxf"], cwd=folder,
                         capture_output=True, text=True)
    if two.returncode != 0:
        return f"dxfprep failed: {two.stderr}"
    converted = subprocess.run([dxf2dat], input="p\np\n", cwd=folder, text=True,
                               capture_output=True)
    one = subprocess.run([dxfprep, *options, "d.dxf", "one.dat"], cwd=folder,
                         capture_output=True, text=True)
    if converted.returncode == 3:
        if one.returncode != 2 or (folder / "one.dat").exists():
            return f"an overflow, but the one-step run ended {one.returncode}"
        return None
    if converted.returncode != 0 or one.returncode != 0:
        return f"the converter ended {converted.returncode}, one step {one.returncode}"
    if (folder / "p.dat").read_bytes() != (folder / "one.dat").read_bytes():
        return "the DAT files differ"
    said = RECORDS.search(two.stderr)
    if not said:
        return "the report names no records"
    expected = tuple(int(n.replace(",", "")) for n in said.groups())
    if expected != counted(folder / "p.dat"):
        return f"the report says {expected}, the DAT file holds {counted(folder / 'p.dat')}"
    return None


def main():
    dxfprep, dxf2dat, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    failures = checks = 0
    for name, source, options in list(drawings(work)):
        for extra in ([], ["--order"]):
            checks += 1
            label = name + (" --order" if extra else "")
            problem = check(dxfprep, dxf2dat, work / label.replace(" ", ""),
                            source, options + extra)
            if problem:
                failures += 1
                print(f"one_step: FAILED {label}: {problem}")
    print(f"{checks - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
