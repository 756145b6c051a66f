#!/usr/bin/env python3
"""Where dat2svg's picture goes, by the rule the companion programs share:
never over the DAT file it reads, written in place on a FIFO, through a
symlink to its target, over a read-only file keeping its mode, and never
a half-written or temporary file left behind: not when a write or close
fails, not when the run fails after the output was opened, not when a
signal ends it. Each check makes its files in a scratch folder of its own.

Usage: run_outputs.py DAT2SVG FAULT_SHIM
"""

import errno
import os
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

SQUARE = (b"L  1=    0.00000,    0.00000,   10.00000,    0.00000\r\n"
          b"L  2=   10.00000,    0.00000,   10.00000,   10.00000\r\n"
          b"L  3=   10.00000,   10.00000,    0.00000,   10.00000\r\n"
          b"L  4=    0.00000,   10.00000,    0.00000,    0.00000\r\n")
OLD = b"the picture that was there\n"


class Scratch:
    """A folder holding square.dat, and the picture of it made once on
    standard output, to compare the outputs with."""

    def __init__(self, dat2svg):
        self.dat2svg = dat2svg
        self.holder = tempfile.TemporaryDirectory()
        self.path = self.holder.name
        self.write("square.dat", SQUARE)
        self.picture = self.run(["square.dat"]).stdout

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, data, mode=None):
        with open(self.file(name), "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(self.file(name), mode)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def names(self):
        return sorted(os.listdir(self.path))

    def run(self, args, **options):
        options.setdefault("stdout", subprocess.PIPE)
        return subprocess.run([self.dat2svg] + args, cwd=self.path,
                              stderr=subprocess.PIPE, timeout=60, **options)


failures = []


def expect(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAILED: %s %s" % (what, detail))


def check_input_is_refused(dat2svg):
    for how in ("same name", "symlink", "hard link", "standard output"):
        scratch = Scratch(dat2svg)
        name = "square.dat"
        if how == "symlink":
            os.symlink("square.dat", scratch.file("link.svg"))
            name = "link.svg"
        elif how == "hard link":
            os.link(scratch.file("square.dat"), scratch.file("hard.svg"))
            name = "hard.svg"
        if how == "standard output":
            with open(scratch.file("square.dat"), "ab") as out:
                got = scratch.run(["square.dat", "-"], stdout=out)
            message = b"dat2svg: cannot write 'standard output': it is the input\n"
        else:
            got = scratch.run(["square.dat", name])
            message = (b"dat2svg: cannot write '" + name.encode() +
                       b"': it is the input\n")
        expect("the input as output (%s)" % how,
               got.returncode == 2 and got.stderr == message and
               scratch.read("square.dat") == SQUARE,
               "%d %r" % (got.returncode, got.stderr))


def check_folder_is_refused(dat2svg):
    scratch = Scratch(dat2svg)
    os.mkdir(scratch.file("pictures"))
    got = scratch.run(["square.dat", "pictures"])
    expect("a folder as output",
           got.returncode == 2 and
           got.stderr == b"dat2svg: cannot write 'pictures': it is a folder\n",
           repr(got.stderr))


def check_fifo_written_in_place(dat2svg):
    scratch = Scratch(dat2svg)
    fifo = scratch.file("out.fifo")
    os.mkfifo(fifo)
    received = []

    def read_all():
        with open(fifo, "rb") as f:
            received.append(f.read())

    reader = threading.Thread(target=read_all)
    reader.start()
    got = scratch.run(["square.dat", "out.fifo"])
    reader.join(timeout=60)
    expect("a FIFO written in place",
           got.returncode == 0 and received == [scratch.picture] and
           stat.S_ISFIFO(os.lstat(fifo).st_mode) and
           scratch.names() == ["out.fifo", "square.dat"],
           "%d %r" % (got.returncode, scratch.names()))


def check_symlink_followed(dat2svg):
    scratch = Scratch(dat2svg)
    os.mkdir(scratch.file("pictures"))
    scratch.write("pictures/target.svg", OLD)
    os.symlink("pictures/target.svg", scratch.file("link.svg"))
    got = scratch.run(["square.dat", "link.svg"])
    expect("a symlink followed",
           got.returncode == 0 and os.path.islink(scratch.file("link.svg")) and
           scratch.read("pictures/target.svg") == scratch.picture and
           sorted(os.listdir(scratch.file("pictures"))) == ["target.svg"],
           "%d %r" % (got.returncode, scratch.names()))


def check_mode_kept(dat2svg):
    for mode in (0o444, 0o640):
        scratch = Scratch(dat2svg)
        scratch.write("out.svg", OLD, mode)
        got = scratch.run(["square.dat", "out.svg"])
        expect("a replaced file keeps mode %o" % mode,
               got.returncode == 0 and
               scratch.read("out.svg") == scratch.picture and
               stat.S_IMODE(os.stat(scratch.file("out.svg")).st_mode) == mode
               and scratch.names() == ["out.svg", "square.dat"],
               "%d %r" % (got.returncode, scratch.names()))


def limit_file_size():
    """No file may grow past 1000 bytes: writes then fail with EFBIG, as
    on a full disk."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def check_failures_leave_the_old_picture(dat2svg, fault_shim):
    """A run that fails once the output is open, by its input, a write or
    a close, leaves the existing picture as it was and nothing beside. The
    close that fails is the first of a file dat2svg writes (the picture's
    temporary file), made to fail by the preloaded fault shim."""
    fault = dict(os.environ, LD_PRELOAD=fault_shim,
                 ASAN_OPTIONS="verify_asan_link_order=0",
                 FAULT_CALL="close", FAULT_AT="1", FAULT_ERRNO=str(errno.EIO))
    for how, args, options, message in [
            ("a line too long", ["long.dat", "out.svg"], {},
             b"dat2svg: long.dat:1: a line longer than 65536 bytes: "
             b"not a DAT file\n"),
            ("a write that fails", ["square.dat", "out.svg"],
             {"preexec_fn": limit_file_size},
             b"dat2svg: cannot write 'out.svg': File too large\n"),
            ("a close that fails", ["square.dat", "out.svg"], {"env": fault},
             b"dat2svg: cannot write 'out.svg': Input/output error\n")]:
        scratch = Scratch(dat2svg)
        scratch.write("long.dat", b"x" * 65537 + b"\n")
        scratch.write("out.svg", OLD)
        # The shim notes the fault it made beside the scratch folder.
        report = scratch.path + ".fault"
        if "env" in options:
            options["env"]["FAULT_REPORT"] = report
        got = scratch.run(args, **options)
        expect("the old picture kept after %s" % how,
               got.returncode == 2 and got.stderr == message and
               scratch.read("out.svg") == OLD and
               scratch.names() == ["long.dat", "out.svg", "square.dat"],
               "%d %r %r" % (got.returncode, got.stderr, scratch.names()))
        if "env" in options:
            made = open(report).read() if os.path.exists(report) else ""
            expect("the fault made at the close", made == "close 1\n",
                   repr(made))
            if os.path.exists(report):
                os.remove(report)


def check_signals_leave_no_temporary_file(dat2svg):
    """A run waiting on its input, its picture's temporary file made, is
    ended by each signal: the file goes, the old picture stays."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP,
                   signal.SIGPIPE):
        scratch = Scratch(dat2svg)
        scratch.write("out.svg", OLD)
        os.mkfifo(scratch.file("in.fifo"))
        run = subprocess.Popen([dat2svg, "in.fifo", "out.svg"],
                               cwd=scratch.path, stderr=subprocess.DEVNULL)
        with open(scratch.file("in.fifo"), "wb"):
            deadline = time.monotonic() + 30
            while (len(scratch.names()) < 4 and
                   time.monotonic() < deadline):
                time.sleep(0.01)
            made = scratch.names()
            run.send_signal(number)
            run.wait(timeout=60)
        expect("signal %d removes the temporary file" % number,
               len(made) == 4 and run.returncode == -number and
               scratch.read("out.svg") == OLD and
               scratch.names() == ["in.fifo", "out.svg", "square.dat"],
               "%r %d %r" % (made, run.returncode, scratch.names()))


def main():
    dat2svg = os.path.abspath(sys.argv[1])
    fault_shim = os.path.abspath(sys.argv[2])
    check_input_is_refused(dat2svg)
    check_folder_is_refused(dat2svg)
    check_fifo_written_in_place(dat2svg)
    check_symlink_followed(dat2svg)
    check_mode_kept(dat2svg)
    check_failures_leave_the_old_picture(dat2svg, fault_shim)
    check_signals_leave_no_temporary_file(dat2svg)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
