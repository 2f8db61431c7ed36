# SPDX-License-Identifier: GPL-2.0-or-later
"""A feature video's sound against the background music, on a real sound
server: starts a private PulseAudio daemon with a null sink and runs the
test_video_audio program (tests/page/test_video_audio.cpp) against it. That
program plays the sample disc's music, starts the AV movie of a page through
RunAction(6), stops it, and checks a recording of the sink's monitor: music
before, only the video's tone during, music again after. It also plays one
video in each format of the period's discs and hears each one's tone."""

import os
import shutil
import subprocess
import tempfile
import types
import unittest

from harness import QRAX_BIN, SAMPLE_DISC, SoundServer

PROGRAM = os.environ.get("QRAX_VIDEO_AUDIO_TEST", os.path.join(
    os.path.dirname(os.path.dirname(QRAX_BIN)), "tests", "test_video_audio"))


class VideoAudioTest(unittest.TestCase):

    def setUp(self):
        self.assertEqual(SoundServer.missing_tools(), [], "missing (scripts/deps.sh)")
        self.assertTrue(os.access(PROGRAM, os.X_OK), PROGRAM + " not built")
        # A HOME and XDG_RUNTIME_DIR of its own: no other sound server is
        # reached or spawned.
        self.home = tempfile.mkdtemp(prefix="qrax-video-audio-")
        os.chmod(self.home, 0o700)
        self.env = dict(os.environ)
        self.env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "QT_QPA_PLATFORM": "offscreen"})
        # No X session: the server's settings go into this test's HOME.
        self.sound = SoundServer(types.SimpleNamespace(env=self.env, home=self.home))
        self.sound.start()

    def tearDown(self):
        self.sound.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def run_program(self, env, *functions):
        result = subprocess.run([PROGRAM, *functions], env=env, capture_output=True, text=True,
                                timeout=180)
        print(result.stdout[-4000:], result.stderr[-2000:])
        self.assertEqual(result.returncode, 0, "the video sound test failed")
        self.assertNotIn("SKIP", result.stdout, "part of the video sound test was skipped")
        return result.stdout

    def test_music_makes_way_for_the_video_and_period_formats_play(self):
        self.assertTrue(os.path.isfile(os.path.join(SAMPLE_DISC, "Database", "Video", "chateau.avi")))
        out = self.run_program(self.env)
        self.assertIn("PASS   : TestVideoAudio::musicMakesWayForTheVideo()", out,
                      "the video sound test did not run")
        self.assertEqual(out.count("PASS   : TestVideoAudio::periodFormatsPlayWithPictureAndSound("), 6,
                         "not every period format played")

    def test_videos_play_where_no_cache_can_be_written(self):
        # The libraries keep caches under XDG_CACHE_HOME when they can; here
        # they cannot (a folder below a plain file, unwritable even for root).
        blocker = os.path.join(self.home, "not-a-folder")
        with open(blocker, "w") as f:
            f.write("")
        env = dict(self.env, XDG_CACHE_HOME=os.path.join(blocker, "cache"))
        out = self.run_program(env, "periodFormatsPlayWithPictureAndSound:MPEG-1 system stream",
                               "periodFormatsPlayWithPictureAndSound:QuickTime, Cinepak, IMA ADPCM")
        self.assertEqual(out.count("PASS   : TestVideoAudio::periodFormatsPlayWithPictureAndSound("), 2)
        self.assertNotIn("QWARN", out, "a message appeared")


if __name__ == "__main__":
    unittest.main()
