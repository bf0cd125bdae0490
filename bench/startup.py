#!/usr/bin/env python3
"""Start-up of the game in a window without a GPU: launches build/app/morvu under a private Xvfb display a
number of times, each run showing its boot scene for 30 frames, and gives the time from launch to the log
line of the first frame on the screen and the peak resident memory of the run, as min and median.

The peak is the game's own high-water mark (VmHWM), read while it runs. The kernel's figure for a child
(ru_maxrss) also counts the launching Python's memory at the fork, so it cannot fall below that; it is
given beside it.

The server runs with -noreset, as a desktop's does in effect: there its other clients (the window manager, a
panel) stay connected. Without it the server starts itself over each time its last client leaves, so every
launch but the first would wait 15-20 ms for the server to come back up after the previous run.

Usage: bench/startup.py [--runs N] [--binary PATH]
"""
import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def free_display():
    for number in range(90, 200):
        if not pathlib.Path(f"/tmp/.X11-unix/X{number}").exists() and not pathlib.Path(f"/tmp/.X{number}-lock").exists():
            return number
    sys.exit("no free X display number")


def watch_peak(pid, peak, done):
    """Keeps the last VmHWM (kB) of a running process in peak[0] until done is set or the process is gone."""
    path = f"/proc/{pid}/status"
    while not done.is_set():
        try:
            with open(path) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak[0] = max(peak[0], int(line.split()[1]))
                        break
        except OSError:
            return
        time.sleep(0.002)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--binary", default=str(ROOT / "build" / "app" / "morvu"))
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary} is not built (scripts/build --target morvu)")

    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1080x1920x24", "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):  # until the server takes connections
            if pathlib.Path(f"/tmp/.X11-unix/X{display}").exists():
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=f":{display}", SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        seconds, kilobytes, maxrss, renderer = [], [], [], ""
        with tempfile.TemporaryDirectory() as data:
            for _ in range(args.runs):
                start = time.perf_counter()
                game = subprocess.Popen([args.binary, "--frames", "30", "--data-dir", data], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                shown = None
                output = []
                peak, done = [0], threading.Event()
                watcher = threading.Thread(target=watch_peak, args=(game.pid, peak, done))
                watcher.start()
                for line in game.stdout:
                    output.append(line)
                    if shown is None and "The first frame is on the screen" in line:
                        shown = time.perf_counter() - start
                    if "Drawing with the" in line:
                        renderer = line.strip()
                # The output ends as the game exits: the last high-water mark read is its peak.
                done.set()
                watcher.join()
                _, status, usage = os.wait4(game.pid, 0)
                game.returncode = os.waitstatus_to_exitcode(status)
                if game.returncode != 0 or shown is None:
                    sys.exit("the game failed or never showed a frame:\n" + "".join(output))
                seconds.append(shown)
                kilobytes.append(peak[0])
                maxrss.append(usage.ru_maxrss)
    finally:
        xvfb.terminate()
        xvfb.wait()

    ms = [s * 1000.0 for s in seconds]
    mb = [k / 1024.0 for k in kilobytes]
    kernel = [k / 1024.0 for k in maxrss]
    print(renderer or "(the game did not say which renderer it drew with)")
    print(f"launch to first frame, runs={args.runs}: min {min(ms):.1f} ms, median {statistics.median(ms):.1f} ms")
    print(f"peak resident memory (VmHWM): min {min(mb):.1f} MB, median {statistics.median(mb):.1f} MB"
          f" (ru_maxrss: min {min(kernel):.1f} MB, median {statistics.median(kernel):.1f} MB)")


if __name__ == "__main__":
    main()
