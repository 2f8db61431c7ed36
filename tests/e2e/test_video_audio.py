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
import unittest

from harness import QRAX_BIN, SAMPLE_DISC, stop, wait_for

PROGRAM = os.environ.get("QRAX_VIDEO_AUDIO_TEST", os.path.join(
    os.path.dirname(os.path.dirname(QRAX_BIN)), "tests", "test_video_audio"))


class VideoAudioTest(unittest.TestCase):

    def setUp(self):
        for tool in ("pulseaudio", "pactl", "pacat", "parec", "sox"):
            self.assertIsNotNone(shutil.which(tool), tool + " missing (scripts/deps.sh)")
        self.assertTrue(os.access(PROGRAM, os.X_OK), PROGRAM + " not built")
        # A HOME and XDG_RUNTIME_DIR of its own: no other sound server is
        # reached or spawned.
        self.home = tempfile.mkdtemp(prefix="qrax-video-audio-")
        os.chmod(self.home, 0o700)
        os.makedirs(os.path.join(self.home, ".config", "pulse"))
        with open(os.path.join(self.home, ".config", "pulse", "client.conf"), "w") as conf:
            conf.write("autospawn = no\n")
        self.env = dict(os.environ)
        self.env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.home,
                         "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                         "PULSE_SERVER": "unix:" + os.path.join(self.home, "pulse", "native"),
                         "QT_QPA_PLATFORM": "offscreen"})
        self.helpers = []
        subprocess.run(["pulseaudio", "-D", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=nullsink",
                        "--load=module-native-protocol-unix"],
                       env=self.env, check=True, capture_output=True)
        self.assertTrue(wait_for(lambda: subprocess.run(["pactl", "info"], env=self.env,
                                                        capture_output=True).returncode == 0, 10),
                        "sound server did not start")
        # The null sink runs in real time only while a low-latency stream is
        # attached.
        with open("/dev/zero", "rb") as zero:
            self.helpers.append(subprocess.Popen(
                ["pacat", "--latency-msec=20", "-d", "nullsink"], env=self.env, stdin=zero))

    def tearDown(self):
        for helper in self.helpers:
            stop(helper)
        subprocess.run(["pulseaudio", "-k"], env=self.env, capture_output=True)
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
