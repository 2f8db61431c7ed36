# SPDX-License-Identifier: GPL-2.0-or-later
"""Views and banners put their pixels straight into their window on the X
server: runs the test_directpresent program (tests/platform/
test_directpresent.cpp) in a private Xvfb with a window manager; it reads
the pixels back from the server."""

import os
import subprocess
import unittest

from harness import QRAX_BIN, XSession

PROGRAM = os.path.join(os.path.dirname(os.path.dirname(QRAX_BIN)), "tests", "test_directpresent")


class DirectPresentTest(unittest.TestCase):

    def test_program(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), PROGRAM + " not built")
        x = XSession()
        try:
            env = dict(x.env, QT_QPA_PLATFORM="xcb")
            result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True,
                                    timeout=240)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        finally:
            x.close()


if __name__ == "__main__":
    unittest.main()
