#!/usr/bin/env python3
"""Background music through a real sound server.

usage: music_audio.py QRAX DISC

Starts its own PulseAudio daemon with a null sink (own HOME and
XDG_RUNTIME_DIR), runs the program on the disc headless and records the null
sink's monitor: the music must be audible about a second after the start.
Then, with the daemon gone, the program must start and run on silently.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

START_DELAY = 1.0  # music starts one second after activation
PLAY_SECONDS = 2.0
MIN_RMS = 0.01


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def rms_amplitude(wav):
    out = subprocess.run(["sox", wav, "-n", "stat"], capture_output=True, text=True).stderr
    for line in out.splitlines():
        if line.startswith("RMS     amplitude:"):
            return float(line.split(":")[1])
    fail("sox could not read the recording:\n" + out)


def wait_for_server(env, up):
    for _ in range(100):
        ok = subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0
        if ok == up:
            return
        time.sleep(0.05)
    fail("sound server did not " + ("start" if up else "stop"))


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_program(qrax, disc, env, seconds, log):
    """Runs the program for a while; it must still be running at the end."""
    with open(log, "w") as err:
        program = subprocess.Popen([qrax, disc], env=env, stdout=err, stderr=err)
        try:
            time.sleep(seconds)
            if program.poll() is not None:
                fail("the program ended early with %s:\n%s" % (program.returncode, open(log).read()))
        finally:
            stop(program)


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    qrax, disc = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("pulseaudio", "pactl", "pacat", "parec", "sox"):
        if shutil.which(tool) is None:
            fail("missing tool " + tool + " (scripts/deps.sh installs it)")

    root = tempfile.mkdtemp(prefix="qrax-music-")
    home, runtime = os.path.join(root, "home"), os.path.join(root, "run")
    os.makedirs(os.path.join(home, ".config", "pulse"))
    os.makedirs(runtime, mode=0o700)
    # Never start a server behind our back.
    with open(os.path.join(home, ".config", "pulse", "client.conf"), "w") as conf:
        conf.write("autospawn = no\n")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="offscreen",
               PULSE_SERVER="unix:" + os.path.join(runtime, "pulse", "native"))
    env.pop("QRAX_NO_AUDIO", None)
    helpers = []
    server_up = False
    try:
        subprocess.run(["pulseaudio", "-D", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=nullsink",
                        "--load=module-native-protocol-unix"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server_up = True
        wait_for_server(env, True)
        # The null sink runs in real time only while a low-latency stream is
        # attached.
        with open("/dev/zero", "rb") as zero:
            helpers.append(subprocess.Popen(["pacat", "--latency-msec=20", "-d", "nullsink"],
                                            env=env, stdin=zero))
        recording = os.path.join(root, "monitor.wav")
        parec = subprocess.Popen(["parec", "--latency-msec=20", "-d", "nullsink.monitor",
                                  "--file-format=wav", recording], env=env)
        helpers.append(parec)
        time.sleep(0.3)

        run_program(qrax, disc, env, START_DELAY + PLAY_SECONDS + 0.5,
                    os.path.join(root, "with-server.log"))
        stop(parec)
        rms = rms_amplitude(recording)
        print("monitor RMS amplitude with the music on: %.4f" % rms)
        if rms < MIN_RMS:
            fail("the null sink's monitor stayed silent (RMS %.4f)" % rms)

        for helper in helpers:
            stop(helper)
        helpers = []
        subprocess.run(["pulseaudio", "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        wait_for_server(env, False)
        server_up = False

        # No sound server at all: the program starts and runs on silently.
        run_program(qrax, disc, env, START_DELAY + 1.5, os.path.join(root, "no-server.log"))
        print("without a sound server the program ran on")
    finally:
        for helper in helpers:
            stop(helper)
        if server_up:
            subprocess.run(["pulseaudio", "-k"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        shutil.rmtree(root, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
