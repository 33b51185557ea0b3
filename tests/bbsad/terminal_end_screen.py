#!/usr/bin/env python3
"""The end screen in a terminal as a person sees it: bbsad ends in a tmux pane
and the pane is read back.

    terminal_end_screen.py BBSAD CASE

Each case runs `bbsad --headless --key-at 0` between two marker lines and
compares what the pane shows between them with a plain UTF-8 colour run:

  colour        the reference itself: 22 rows of art, in colour, over the
                22 rows the program's line feeds moved down
  no-color      NO_COLOR=1: the same characters, no colour in the pane
  dumb          TERM=dumb: not one escape byte reaches the terminal; the art
                comes below the line feeds instead of over them
  narrow        a 40-column terminal: each row cut to 40 columns, not wrapped
  ascii         LANG=C: only ASCII, a stand-in wherever the art has a mark
  not-a-terminal  standard input and error not a terminal, or no controlling
                terminal (setsid): nothing drawn
  redirected    standard output to a file: the 22 line feeds go there, and
                the art is drawn where the prompt was

Exit 0: passed, 1: failed (one line saying why), 77: skipped.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
ROWS = 22


class Failed(Exception):
    pass


class Pane:
    """A tmux server of its own with one pane, COLUMNS wide."""

    made = 0

    def __init__(self, work, columns):
        Pane.made += 1
        self.work = work
        # A server of its own each time: the last one may still be going.
        self.socket = "bbsad-terminal-%d-%d" % (os.getpid(), Pane.made)
        self.columns = columns

    def tmux(self, *arguments, check=True):
        environment = dict(os.environ, LANG="C.UTF-8")
        environment.pop("LC_ALL", None)
        done = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *arguments],
                              env=environment, capture_output=True, text=True, timeout=20)
        if check and done.returncode != 0:
            raise Failed("tmux %s: %s" % (arguments[0], done.stderr.strip()))
        return done

    def run(self, command):
        """Runs the shell `command` between BEGIN and END marker lines; returns
        (the pane's lines, the same with escapes, the raw bytes written)."""
        go = os.path.join(self.work, "go")
        status = os.path.join(self.work, "status")
        raw = os.path.join(self.work, "raw")
        for stale in (go, status, raw):
            if os.path.exists(stale):
                os.remove(stale)
        script = os.path.join(self.work, "pane.sh")
        with open(script, "w") as out:
            out.write("while [ ! -e '%s' ]; do sleep 0.01; done\n" % go)
            out.write("printf 'BEGIN\\n'\n")
            out.write(command + "\n")
            out.write("echo $? >'%s.part'\n" % status)
            out.write("printf 'END\\n'\n")
            out.write("mv '%s.part' '%s'\n" % (status, status))
            out.write("sleep 60\n")
        self.tmux("new-session", "-d", "-s", "t", "-x", str(self.columns), "-y", "60", "sh '%s'" % script)
        try:
            self.tmux("pipe-pane", "-o", "-t", "t", "cat >'%s'" % raw)
            open(go, "w").close()
            deadline = time.time() + 20
            while not os.path.exists(status):
                if time.time() > deadline:
                    raise Failed("bbsad did not end in the pane")
                time.sleep(0.02)
            if open(status).read().strip() != "0":
                raise Failed("bbsad exited with status %s" % open(status).read().strip())
            # The pane and the pipe have everything once the END marker is there.
            while True:
                plain = self.tmux("capture-pane", "-p", "-t", "t", "-S", "0", "-E", "59").stdout
                raw_bytes = b""
                if os.path.exists(raw):
                    with open(raw, "rb") as written:
                        raw_bytes = written.read()
                if "\nEND" in plain and b"END" in raw_bytes:
                    break
                if time.time() > deadline:
                    raise Failed("the END marker did not reach the pane: %r" % plain[-400:])
                time.sleep(0.02)
            coloured = self.tmux("capture-pane", "-p", "-e", "-t", "t", "-S", "0", "-E", "59").stdout
        finally:
            self.tmux("kill-server", check=False)
        return between_markers(plain), between_markers(coloured), raw_bytes


def between_markers(capture):
    lines = capture.split("\n")
    text = [re.sub(r"\x1b\[[0-9;]*m", "", line).strip() for line in lines]
    starts = [i for i, line in enumerate(text) if line == "BEGIN"]
    ends = [i for i, line in enumerate(text) if line == "END"]
    if not starts or not ends:
        raise Failed("the markers are not in the pane: %r" % capture[:400])
    return [line.rstrip() for line in lines[starts[-1] + 1:ends[-1]]]


def bbsad_command(bbsad, environment, redirections=""):
    """bbsad's command line in the pane, with `environment` set (None: unset)."""
    unset = " ".join("-u %s" % name for name, value in environment.items() if value is None)
    assigned = " ".join("%s='%s'" % (name, value) for name, value in environment.items()
                        if value is not None)
    return "env %s %s '%s' --headless --key-at 0 %s" % (unset, assigned, bbsad, redirections)


UTF8_COLOUR = {"LANG": "C.UTF-8", "LC_ALL": None, "LC_CTYPE": None, "NO_COLOR": None,
               "TERM": "screen"}


def art_rows(lines, what):
    """The last 22 lines: the art, below whatever the line feeds left."""
    if len(lines) < ROWS:
        raise Failed("%s: %d lines between the markers, not %d or more" % (what, len(lines), ROWS))
    return lines[-ROWS:]


def main():
    if len(sys.argv) != 3:
        print("usage: terminal_end_screen.py BBSAD CASE", file=sys.stderr)
        return 2
    bbsad, case = sys.argv[1], sys.argv[2]
    if shutil.which("tmux") is None:
        print("skipped: tmux is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix="bbsad-terminal-")
    try:
        reference, reference_coloured, _ = Pane(work, 100).run(bbsad_command(bbsad, UTF8_COLOUR))
        if len(reference) != ROWS:
            raise Failed("the reference shows %d lines, not the %d rows of art drawn over the line feeds"
                         % (len(reference), ROWS))
        if sum(1 for line in reference if line) < ROWS // 2:
            raise Failed("the reference shows little art: %r" % reference)
        if not any(ord(c) > 0x7F for line in reference for c in line):
            raise Failed("the reference shows no code page 437 graphics")
        if not any("\x1b[" in line for line in reference_coloured):
            raise Failed("the reference shows no colour")
        check(case, bbsad, work, reference)
    except Failed as failure:
        print("FAILED (%s): %s" % (case, failure))
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("passed: %s" % case)
    return 0


def check(case, bbsad, work, reference):
    if case == "colour":
        return
    if case == "no-color":
        lines, coloured, _ = Pane(work, 100).run(bbsad_command(bbsad, dict(UTF8_COLOUR, NO_COLOR="1")))
        expect(lines == reference, "the characters differ from the colour run: %r" % lines)
        expect(not any("\x1b[" in line for line in coloured), "the pane shows colour: %r" % coloured)
    elif case == "dumb":
        lines, _, raw = Pane(work, 100).run(bbsad_command(bbsad, dict(UTF8_COLOUR, TERM="dumb")))
        expect(b"\x1b" not in raw, "an escape byte was written: %r" % raw[:200])
        expect(len(lines) == 2 * ROWS, "%d lines, not the line feeds' %d and the art's %d"
               % (len(lines), ROWS, ROWS))
        expect(art_rows(lines, case) == reference, "the art differs from the colour run: %r" % lines)
    elif case == "narrow":
        lines, _, _ = Pane(work, 40).run(bbsad_command(bbsad, UTF8_COLOUR))
        expect(len(lines) == ROWS, "%d lines, not %d: rows wrapped" % (len(lines), ROWS))
        cut = [line[:40].rstrip() for line in reference]
        expect(lines == cut, "not the colour run's rows cut to 40 columns: %r" % lines)
    elif case == "ascii":
        lines, _, raw = Pane(work, 100).run(bbsad_command(bbsad, dict(UTF8_COLOUR, LANG="C")))
        expect(all(byte < 0x80 for byte in raw), "a byte beyond ASCII was written")
        expect(len(lines) == ROWS, "%d lines, not %d" % (len(lines), ROWS))
        for row, (ascii_line, utf8_line) in enumerate(zip(lines, reference)):
            marks = [c != " " for c in ascii_line.ljust(80)]
            expected = [c != " " for c in utf8_line.ljust(80)]
            expect(marks == expected, "row %d: %r has its marks elsewhere than %r" % (row, ascii_line, utf8_line))
    elif case == "not-a-terminal":
        lines, _, _ = Pane(work, 100).run(
            bbsad_command(bbsad, UTF8_COLOUR, "</dev/null >/dev/null 2>'%s/err'" % work))
        expect(not any(lines), "drawn without a terminal: %r" % lines)
        lines, _, _ = Pane(work, 100).run("setsid -w " + bbsad_command(bbsad, UTF8_COLOUR))
        expect(not any(lines), "drawn without a controlling terminal: %r" % lines)
    elif case == "redirected":
        out = os.path.join(work, "out")
        lines, _, _ = Pane(work, 100).run(bbsad_command(bbsad, UTF8_COLOUR, ">'%s'" % out))
        expect(open(out, "rb").read() == b"\n" * ROWS, "standard output holds %r, not 22 line feeds"
               % open(out, "rb").read())
        expect(lines == reference, "not the art where the prompt was: %r" % lines)
    else:
        raise Failed("no case %s" % case)


def expect(condition, failure):
    if not condition:
        raise Failed(failure)


if __name__ == "__main__":
    sys.exit(main())
