#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Load run of the Mapping page: an on-the-fly run with the simulated tracker and instrument.

    xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/measure_mapping_load.py \
        --bin build-release/bin --rate 200 --seconds 300 --screenshot /tmp/mapping.png

Starts the program in a fresh account with its window probe on (reporting every
--probe-interval ms, 1000 by default), writes the mapping operation's
parameter file (Timer trigger: the instrument sends --rate blocks of 10 samples per second once
the run has started it), connects the simulated USB instrument, opens the Mapping page, shows the
Vector tab (or stays on Numeric with --tab numeric) and presses Start with real X input
(xdotool); the simulated on-the-fly tracker is the first mapper. Every --interval seconds it
prints the CPU share of the GUI thread and of the scene-graph render thread, the resident memory
and its growth per block since the first report, the blocks in the dataset and the arrows drawn.
At the end it takes a screenshot, presses Stop, checks that no block enters the dataset in the
5 s after, and ends the program with SIGTERM, timing how long it takes to go.
Rates above 50 blocks/s need a build configured with -DQUVEXAL_SIMULATED_FAST_PROBE=ON.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_pages_load as load  # noqa: E402


def thread_jiffies(pid, name):
    """utime + stime of the threads of `pid` named `name` (all of them summed)."""
    total = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            if open("/proc/%d/task/%s/comm" % (pid, tid)).read().strip() != name:
                continue
            fields = open("/proc/%d/task/%s/stat" % (pid, tid)).read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--rate", type=float, default=50.0, help="blocks per second")
    parser.add_argument("--seconds", type=int, default=300)
    parser.add_argument("--interval", type=int, default=30)
    parser.add_argument("--tab", choices=["vector", "numeric"], default="vector")
    parser.add_argument("--screenshot", default="")
    load.add_probe_interval_option(parser, 1000)
    args = parser.parse_args()
    binary = os.path.abspath(os.path.join(args.bin, "Quvexal"))
    home = tempfile.mkdtemp(prefix="quvexal-mapping-load-")

    # A first run writes the mapping operation's parameter file, which the load then edits.
    first = load.Program(binary, home, False)
    first.connect_and_open("mappingMenuButton", "MappingOperation")
    first.quit()
    path = load.find_file(home, "QuvexalMappingSettings.xml")
    if not path:
        raise RuntimeError("no mapping parameter file written")
    text = open(path).read()
    values = {"Units": "mT", "TriggerMode": "Timer", "DisplayRate": args.rate, "BlockSize": 10,
              "AcquisitionRate": args.rate * 10, "Averaging": 1}
    for tag, value in values.items():
        text = load.set_tag(text, tag, value)
    open(path, "w").write(text)

    program = load.Program(binary, home, True, args.probe_interval)
    program.connect_and_open("mappingMenuButton", "MappingOperation")
    if args.tab == "vector":
        program.click("mappingVectorTab")
        program.wait_for(lambda s: s.get("values", {}).get("SectionIndex") == 3)
    program.click("startButton")
    program.wait_for(lambda s: s.get("recording", {}).get("NumBlocks", 0) > 0, 20)
    pid = program.pid()
    start = time.time()
    last = (load.thread_jiffies(pid), thread_jiffies(pid, "QSGRenderThread"), start)
    first_rss = None
    print("t[s]  gui-cpu[%]  render-cpu[%]  rss[KiB]  rss/block-since-first[B]  dataset-blocks  arrows",
          flush=True)
    while time.time() - start < args.seconds:
        time.sleep(min(args.interval, max(0.1, args.seconds - (time.time() - start))))
        now = time.time()
        gui = load.thread_jiffies(pid)
        render = thread_jiffies(pid, "QSGRenderThread")
        rss = load.rss_kib(pid)
        blocks = program.state.get("recording", {}).get("NumBlocks", 0)
        arrows = program.state.get("values", {}).get("ArrowCount", "-")
        if first_rss is None:
            first_rss = (rss, blocks)
            growth = "-"
        else:
            growth = "%.0f" % (1024.0 * (rss - first_rss[0]) / max(1, blocks - first_rss[1]))
        print("%5.0f  %6.1f  %6.1f  %8d  %6s  %7s  %7s" % (
            now - start, 100.0 * (gui - last[0]) / load.CLK_TCK / (now - last[2]),
            100.0 * (render - last[1]) / load.CLK_TCK / (now - last[2]), rss, growth, blocks, arrows), flush=True)
        last = (gui, render, now)
    if args.screenshot:
        subprocess.run(["import", "-window", "root", args.screenshot])
        print("screenshot: " + args.screenshot)

    # Stop stands where Start stood, under the pointer: move it off first, since xdotool's
    # synchronous move waits for a motion that would never come.
    subprocess.run(["xdotool", "mousemove", "--sync", "5", "5"], check=True)
    stopped = time.time()
    program.click("stopButton")
    program.wait_for(lambda s: not s.get("recording", {}).get("IsRecording", True), 30)
    print("Stop taken in %.1f s (the script waits 0.5 s before it clicks)" % (time.time() - stopped))
    kept = program.state.get("recording", {}).get("NumBlocks", 0)
    time.sleep(5)
    after = program.state.get("recording", {}).get("NumBlocks", 0)
    print("blocks when stopped: %s, 5 s later: %s" % (kept, after))
    ended = time.time()
    program.quit()
    print("SIGTERM to exit: %.1f s (exit status %s)" % (time.time() - ended, program.process.returncode))
    program.reader.join(5)
    print("\n".join(line for line in program.lines if line.startswith("\t")))
    return 0 if after == kept else 1


if __name__ == "__main__":
    sys.exit(main())
