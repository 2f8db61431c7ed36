# SPDX-License-Identifier: GPL-2.0-or-later
"""Views and banners put their pixels straight into their window on the X
server: runs the test_directpresent program (tests/platform/
test_directpresent.cpp) in a private Xvfb with a window manager; it reads
the pixels back from the server. At the scales 2 and 3 the server enlarges
them, and what it shows must be the pixels repeated, exactly as Qt's own
painting shows them."""

import os
import subprocess
import unittest

from harness import QRAX_BIN, XSession

PROGRAM = os.path.join(os.path.dirname(os.path.dirname(QRAX_BIN)), "tests", "test_directpresent")


class DirectPresentTest(unittest.TestCase):

    def test_program(self):
        self.assertTrue(os.access(PROGRAM, os.X_OK), PROGRAM + " not built")
        x = XSession(1024, 768)
        try:
            for scale, direct in (("1", True), ("2", True), ("3", True), ("2", False)):
                with self.subTest(scale=scale, direct=direct):
                    env = dict(x.env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale)
                    env.pop("QRAX_NO_DIRECT_PRESENT", None)
                    if not direct:
                        env["QRAX_NO_DIRECT_PRESENT"] = "1"
                    result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True,
                                            timeout=240)
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        finally:
            x.close()


if __name__ == "__main__":
    unittest.main()
