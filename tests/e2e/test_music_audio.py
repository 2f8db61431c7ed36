# SPDX-License-Identifier: GPL-2.0-or-later
"""Background music through a real sound server, and without one.

Each case runs the program on the sample disc under a private X server. The
cases with sound start their own PulseAudio daemon with a null sink and record
the sink's monitor; the last has no sound server at all."""

import itertools
import os
import subprocess
import time
import unittest

from harness import E2ETest, ERROR_BOX, MAIN, SPLASH, WithSoundServer, recent_sound, stop, wait_for

PLAY_SECONDS = 2.0


def rms_amplitude(wav, start=None, length=None):
    """RMS amplitude of a recording, or of length seconds from start."""
    trim = ["trim", "%.3f" % start, "%.3f" % length] if start is not None else []
    out = subprocess.run(["sox", wav, "-n"] + trim + ["stat"], capture_output=True,
                         text=True).stderr
    for line in out.splitlines():
        if line.startswith("RMS     amplitude:"):
            return float(line.split(":")[1])
    raise AssertionError("sox could not read the recording:\n" + out)


class MusicAudioTest(WithSoundServer, E2ETest):

    # Each case starts the server itself, or runs without one.
    START_SOUND_SERVER = False

    def setUp(self):
        # The session's HOME and XDG_RUNTIME_DIR are private to this test; a
        # server is never started behind its back.
        super().setUp()
        self.socket = self.sound.socket
        self.env = self.x.env
        self.helpers = []

    def tearDown(self):
        self.stop_app()
        for helper in self.helpers:
            stop(helper)
        super().tearDown()

    def start_server(self):
        self.sound.start()

    def record(self):
        """Records the null sink's monitor until self.parec is stopped;
        sound flows before the program starts."""
        recording = self.sound.record()
        self.parec = self.sound.parec
        return recording

    def music_heard(self, recording):
        """Waits until the last quarter second of the recording is music."""
        return wait_for(lambda: recent_sound(recording, 0.25)[0] > 0.01, 15, 0.1)

    def media_module_loaded(self):
        """True once the program has loaded its media module, which its
        music's sound device is made with."""
        with open("/proc/%d/maps" % self.app.proc.pid) as maps:
            return any(line.rstrip("\n").endswith("/qrax-media.so") for line in maps)

    def start_program(self):
        self.start()
        self.assertIsNotNone(self.app.wait_window(SPLASH), "no splash window")

    def test_music_is_heard(self):
        self.start_server()
        recording = self.record()
        self.start_program()
        # The music starts a second after activation; it plays a while.
        self.music_heard(recording)
        time.sleep(PLAY_SECONDS)
        self.assertTrue(self.app.running())
        stop(self.parec)
        rms = rms_amplitude(recording)
        print("monitor RMS amplitude: %.4f" % rms)
        self.assertGreater(rms, 0.01, "the null sink's monitor stayed silent")

    def test_music_pauses_while_inactive(self):
        self.start_server()
        recording = self.record()
        self.start_program()
        main = self.app.wait_window(MAIN)
        self.assertIsNotNone(main)
        # The music plays a while ...
        self.music_heard(recording)
        time.sleep(1.5)
        # Another program's window takes the activation away ...
        other = subprocess.Popen(["xmessage", "-geometry", "+700+600", "another program"],
                                 env=self.env)
        self.helpers.append(other)
        window = wait_for(lambda: self.x.windows("xmessage"), 10)
        self.assertTrue(window, "no other window")
        self.x.run(["xdotool", "windowactivate", "--sync", str(window[0])], check=True)
        time.sleep(2.0)  # inactive this long
        # ... and coming back starts the music again a second later.
        self.x.run(["xdotool", "windowactivate", "--sync", str(main)], check=True)
        self.music_heard(recording)
        time.sleep(1.5)
        stop(self.parec)

        # Quarter seconds of the recording from the first music on: music,
        # a pause of the inactive time plus the start delay, music again.
        step = 0.25
        length = float(subprocess.run(["soxi", "-D", recording], capture_output=True,
                                      text=True).stdout)
        loud = [rms_amplitude(recording, i * step, step) > 0.01 for i in range(int(length / step))]
        runs = [(key, len(list(group))) for key, group in itertools.groupby(loud)]
        if runs and not runs[0][0]:
            runs.pop(0)
        print("music/silence runs in quarter seconds:", runs)
        self.assertGreaterEqual(len(runs), 3, "no pause with music before and after it")
        self.assertEqual([key for key, _ in runs[:3]], [True, False, True])
        self.assertGreaterEqual(runs[0][1] * step, 1.0)
        self.assertGreaterEqual(runs[1][1] * step, 2.0)
        self.assertGreaterEqual(runs[2][1] * step, 1.0)

    def test_runs_silently_without_a_sound_server(self):
        self.assertFalse(os.path.exists(self.socket))
        self.start_program()
        # The music's sound device is made (with no server to play on).
        self.assertTrue(wait_for(self.media_module_loaded, 15), "the media module was not loaded")
        # Time for an end or a box that came with the device's first sound.
        time.sleep(1.0)
        self.assertTrue(self.app.running(), "the program ended")
        self.assertFalse(self.x.windows(ERROR_BOX), "an error box was shown")
        # The hand-over comes and the main window stays up.
        self.assertTrue(wait_for(lambda: self.x.windows(MAIN) and not self.x.windows(SPLASH), 10))
        time.sleep(0.5)  # time for an end that came with the main window
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    unittest.main()
