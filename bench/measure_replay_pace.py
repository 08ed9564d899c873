#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Replay pace of the whole program: record, then play the recording back at 10x.

    xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/measure_replay_pace.py \
        --bin build-release/bin --page meter --rate 200 --seconds 10

Starts the program in a fresh account with its window probe on, writes the measure operation's
parameter file for --rate blocks of --block-size samples a second, connects the simulated USB
instrument, opens the page, presses Resume, then Record; after --seconds it presses Stop, picks
"10x" (or --speed 1: "1x") in the replay box and presses Playback with real X input (xdotool).
It prints the blocks recorded, the span they cover at the rate asked for, the wall time of the
replay from the first report of it playing to the report of its last block (the window probe
reports every 100 ms: about +-0.1 s), the pace reached (recorded span / wall time), the time
until the replay ended (the page waits a little after the last block) and the GUI thread's
share of a core from the start to the last block. Rates above 50 blocks/s need a build configured
with -DQUVEXAL_SIMULATED_FAST_PROBE=ON.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_pages_load as load  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--page", choices=["meter", "spectrum", "ac"], default="meter")
    parser.add_argument("--rate", type=float, default=200.0, help="blocks per second")
    parser.add_argument("--block-size", type=int, default=10)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--speed", type=int, choices=[1, 10], default=10)
    args = parser.parse_args()
    binary = os.path.abspath(os.path.join(args.bin, "Quvexal"))
    home = tempfile.mkdtemp(prefix="quvexal-replay-")

    first = load.Program(binary, home, False)
    first.wait_for(lambda s: "connectButton0" in s.get("items", {}))
    first.click("connectButton0")
    first.wait_for(lambda s: s.get("status") == "Connected")
    first.click("meterMenuButton")
    first.wait_for(lambda s: s.get("page") == "MeterOperation")
    first.quit()
    path = load.find_file(home, "QuvexalMeasureSettings.xml")
    text = open(path).read()
    values = {"Units": "mT", "AcquisitionRate": args.rate * args.block_size, "DisplayRate": args.rate,
              "BlockSize": args.block_size, "Averaging": 1}
    if args.page != "meter":
        values.update({"FrequencyMin": 0, "FrequencyMax": args.rate * args.block_size / 2})
    for tag, value in values.items():
        text = load.set_tag(text, tag, value)
    open(path, "w").write(text)

    program = load.Program(binary, home, False)
    program.wait_for(lambda s: "connectButton0" in s.get("items", {}))
    program.click("connectButton0")
    program.wait_for(lambda s: s.get("status") == "Connected")
    button = {"meter": "meterMenuButton", "spectrum": "spectrumMenuButton", "ac": "acAnalysisMenuButton"}[args.page]
    page = {"meter": "MeterOperation", "spectrum": "SpectrumOperation", "ac": "AcAnalysisOperation"}[args.page]
    program.click(button)
    program.wait_for(lambda s: s.get("page") == page)
    program.click("resumeButton")
    resumed = time.time()
    program.wait_for(lambda s: "recordButton" in s.get("items", {}), 20)
    program.click("recordButton")
    program.wait_for(lambda s: s.get("recording", {}).get("IsRecording"), 20)
    t0, n0 = time.time(), int(program.state["recording"].get("NumBlocks", 0))
    time.sleep(args.seconds)
    t1, n1 = time.time(), int(program.state["recording"].get("NumBlocks", 0))
    print("recording: %d blocks in %.2f s (%.0f blocks/s delivered)" % (n1 - n0, t1 - t0, (n1 - n0) / (t1 - t0)))
    program.click("stopButton")
    stopped = time.time()
    print("from Resume to Stop: %.2f s" % (stopped - resumed))
    program.wait_for(lambda s: s.get("recording", {}).get("IsIdleWithData") and "playbackButton" in s.get("items", {}), 20)
    recorded = int(program.state["recording"]["NumBlocks"])

    program.click("timeWarpCombo")
    time.sleep(0.3)
    keys = ["End"] if args.speed == 10 else ["End", "Up"]
    subprocess.run(["xdotool", "key"] + keys + ["Return"], check=True)
    time.sleep(0.5)
    pid = program.pid()
    program.click("playbackButton")
    program.wait_for(lambda s: s.get("recording", {}).get("IsPlayingBack"), 20)
    start = time.time()
    jiffies = load.thread_jiffies(pid)
    timeout = 900
    program.wait_for(lambda s: s.get("recording", {}).get("ReplayIndex", 0) >= recorded - 1
                     or not s.get("recording", {}).get("IsPlayingBack"), timeout)
    wall = time.time() - start
    cpu = 100.0 * (load.thread_jiffies(pid) - jiffies) / load.CLK_TCK / wall
    program.wait_for(lambda s: not s.get("recording", {}).get("IsPlayingBack"), 60)
    ended = time.time() - start
    index = program.state["recording"].get("ReplayIndex")
    span = recorded / args.rate
    # The first block is due at the start, the last one span - 1 block later.
    due = (recorded - 1) / args.rate / args.speed
    print("page %s: %d blocks of %d samples recorded at %g blocks/s (%.2f s); replay at %dx: last block after "
          "%.2f s (due after %.2f s; %.0f blocks/s, %.2fx), ended after %.2f s, GUI thread %.1f %%, last index %s"
          % (args.page, recorded, args.block_size, args.rate, span, args.speed, wall, due, recorded / wall,
             (recorded - 1) / args.rate / wall, ended, cpu, index))
    program.quit()


if __name__ == "__main__":
    sys.exit(main())
