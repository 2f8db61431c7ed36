# SPDX-License-Identifier: GPL-2.0-or-later
"""Error boxes under X for the long-running suites: the program started with
its output in a file and QRAX_ECHO_ERRORS set, so that the text of each box
it shows is also written there ("error box: TEXT"), and the boxes on screen
closed one after the other."""

import os
import subprocess
import tempfile
import time

from harness import QRAX_BIN, ERROR_BOX, stop, wait_for

PREFIX = "error box: "


class Program:
    """The real binary on a disc, its output going to a file."""

    def __init__(self, session, disc_root, extra_env=None):
        self.session = session
        env = dict(session.env)
        env["QRAX_ECHO_ERRORS"] = "1"
        if extra_env:
            env.update(extra_env)
        fd, self.log = tempfile.mkstemp(prefix="qrax-out-")
        self.out = os.fdopen(fd, "wb")
        self.proc = subprocess.Popen([QRAX_BIN, disc_root], env=env, cwd=disc_root,
                                     stdout=self.out, stderr=subprocess.STDOUT)
        self.seen = 0

    @property
    def pid(self):
        return self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def told(self):
        """Texts of every box the program has told of (it tells each just
        before the box shows)."""
        with open(self.log, "rb") as f:
            lines = f.read().decode("utf-8", "replace").splitlines()
        return [l[len(PREFIX):] for l in lines if l.startswith(PREFIX)]

    def pending(self):
        """How many boxes the program has told of since the last
        error_texts()."""
        return len(self.told()) - self.seen

    def error_texts(self):
        """Texts of the boxes shown since the last call."""
        texts = self.told()
        new, self.seen = texts[self.seen:], len(texts)
        return new

    def output(self):
        with open(self.log, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        stop(self.proc)
        self.out.close()
        os.remove(self.log)


def close_error_boxes(session, settle=0.3, told=None):
    """Closes every error box on screen (a box shown while another waits is
    closed first: the one below takes no keys until then; closing one may let
    a handler go on and show the next). told: how many boxes the program has
    told of (Program.pending); while more were told than closed, the next is
    waited for. settle: a last look after that much time, for a box not yet
    told of. Returns how many were closed, or -1 when none of those on screen
    would close."""
    closed = 0
    while True:
        boxes = session.windows(ERROR_BOX)
        if not boxes and told and told() > closed:
            boxes = wait_for(lambda: session.windows(ERROR_BOX), 10) or []
        if not boxes and settle:
            time.sleep(settle)
            boxes = session.windows(ERROR_BOX)
        if not boxes:
            return closed
        for window in sorted(boxes, reverse=True):
            session.run(["xdotool", "windowactivate", "--sync", str(window)])
            session.run(["xdotool", "key", "--clearmodifiers", "Return"])
            if not wait_for(lambda: window not in session.windows(ERROR_BOX), 5):
                continue
            closed += 1
            break
        else:
            return -1
