#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Load run of the Meter, Spectrum or AC-analysis page with the simulated instrument.

    xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/measure_pages_load.py \
        --bin build/bin --page meter --seconds 600

Starts the program in a fresh account with its window probe on (QUVEXAL_UI_PROBE=1, reporting
every --probe-interval ms, 1000 by default, so that its own walks weigh little), writes the
measure operation's parameter file for the load asked for (Meter: 100 blocks of 100 samples per second; Spectrum and
AC: one 65535-sample block per second, with a 30-band limits file), connects the simulated USB
instrument, opens the page, shows the tab --tab names (the page's first one, or the AC page's
table, when not given) and presses Resume with real X input (xdotool). Every 30 s it prints
the GUI thread's CPU share, the resident memory and the page's own counters (blocks waiting to be
shown, blocks skipped, blocks in the dataset). The program runs under /usr/bin/time -v, whose
report is printed at the end. --block-size and --display-rate ask for a faster load (a build
configured with -DQUVEXAL_SIMULATED_FAST_PROBE=ON, whose simulated probe allows it).
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


class Program:
    def __init__(self, binary, home, use_time, probe_interval_ms=100):
        env = dict(os.environ)
        env.update({"HOME": home, "XDG_DATA_HOME": home + "/.local/share", "XDG_CONFIG_HOME": home + "/.config",
                    "XDG_CACHE_HOME": home + "/.cache", "XDG_RUNTIME_DIR": home + "/.runtime",
                    "QT_QPA_PLATFORM": "xcb", "LIBGL_ALWAYS_SOFTWARE": "1", "LC_ALL": "C.UTF-8",
                    "QUVEXAL_UI_PROBE": "1", "QUVEXAL_UI_PROBE_INTERVAL_MS": str(probe_interval_ms)})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        command = [binary]
        if use_time:
            command = ["/usr/bin/time", "-v"] + command
        self.process = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        text=True, errors="replace")
        self.state = {}
        self.lines = []
        self.first_frame = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            self.lines.append(line.rstrip("\n"))
            i = line.find("ui-probe ")
            if i < 0:
                continue
            payload = line[i + 9:].strip()
            if payload == "first-frame":
                self.first_frame = True
            else:
                try:
                    self.state = json.loads(payload)
                except ValueError:
                    pass

    def pid(self):
        """The program's own pid (below /usr/bin/time when it runs under it)."""
        try:
            children = open("/proc/%d/task/%d/children" % (self.process.pid, self.process.pid)).read().split()
        except OSError:
            children = []
        return int(children[0]) if children else self.process.pid

    def wait_for(self, condition, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            if condition(self.state):
                return True
            time.sleep(0.1)
        raise RuntimeError("timed out; last state: %s" % json.dumps(self.state)[:2000])

    def click(self, name):
        self.wait_for(lambda s: name in s.get("items", {}))
        time.sleep(0.5)
        x, y = self.state["items"][name][:2]
        # "mousemove --sync" to where the pointer already is waits some 15 s for a motion that
        # never comes (Stop and Playback take the place of Record): there the click goes alone.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True, capture_output=True,
                               text=True).stdout
        if "X=%d\nY=%d\n" % (x, y) in where:
            subprocess.run(["xdotool", "click", "1"], check=True)
        else:
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)

    def connect_and_open(self, button, page):
        """Connects the first instrument listed, then opens the page `page` with the menu button `button`."""
        self.wait_for(lambda s: "connectButton0" in s.get("items", {}))
        self.click("connectButton0")
        self.wait_for(lambda s: s.get("status") == "Connected")
        self.click(button)
        self.wait_for(lambda s: s.get("page") == page)

    def quit(self):
        os.kill(self.pid(), signal.SIGTERM)
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def add_probe_interval_option(parser, default_ms):
    # The probe walks the window's items and reads the page's tables at each report: at the
    # 100 ms the end-to-end tests use, that walk alone costs the GUI thread 1.5-7 % of a core
    # on the pages measured here, so the load runs let it report less often by default.
    parser.add_argument("--probe-interval", type=int, default=default_ms,
                        help="ms between window probe reports (default %d)" % default_ms)


def find_file(root, name):
    for folder, _, files in os.walk(root):
        if name in files:
            return os.path.join(folder, name)
    return None


def set_tag(text, tag, value):
    new, count = re.subn(r"<%s>[^<]*</%s>" % (tag, tag), "<%s>%s</%s>" % (tag, value, tag), text)
    if count == 0:
        print("note: no <%s> in the parameter file; the coupling rules derive it" % tag)
    return new


def write_limits(path, bands):
    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<QuorvaneExposureLimitsFile ver="1.0">\n')
        for i in range(bands):
            out.write("  <freqRange><upperFreqLimit>%g</upperFreqLimit><freqUnits>Hz</freqUnits>"
                      "<exposureLimitValue>%g</exposureLimitValue><valueUnits>µT</valueUnits></freqRange>\n"
                      % (20.0 * (i + 1), 200.0))
        out.write("</QuorvaneExposureLimitsFile>\n")


def thread_jiffies(pid):
    fields = open("/proc/%d/task/%d/stat" % (pid, pid)).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime of the main (GUI) thread


def rss_kib(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return -1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default="build/bin")
    parser.add_argument("--page", choices=["meter", "spectrum", "ac"], default="meter")
    parser.add_argument("--seconds", type=int, default=600)
    parser.add_argument("--interval", type=int, default=30)
    # A faster load than the shipped probe gives; needs a build configured with
    # -DQUVEXAL_SIMULATED_FAST_PROBE=ON (e.g. --block-size 65535 --display-rate 10).
    parser.add_argument("--block-size", type=int, default=0)
    parser.add_argument("--display-rate", type=float, default=0.0)
    add_probe_interval_option(parser, 1000)
    # The tab shown during the load: the page's first tab unless asked (the AC page: its table).
    parser.add_argument("--tab", choices=["component", "plot", "table"], default="")
    args = parser.parse_args()
    tab = args.tab or ("table" if args.page == "ac" else "")
    tabs = {("meter", "component"): "meterComponentTab", ("meter", "plot"): "meterPlotTab",
            ("meter", "table"): "meterTableTab", ("spectrum", "plot"): "spectrumPlotTab",
            ("spectrum", "table"): "spectrumTableTab", ("ac", "plot"): "acPlotTab", ("ac", "table"): "acTableTab"}
    if tab and (args.page, tab) not in tabs:
        parser.error("the %s page has no %s tab" % (args.page, tab))
    binary = os.path.abspath(os.path.join(args.bin, "Quvexal"))
    home = tempfile.mkdtemp(prefix="quvexal-load-")

    # A first run writes the measure operation's parameter file, which the load then edits.
    first = Program(binary, home, False)
    first.connect_and_open("meterMenuButton", "MeterOperation")
    first.quit()
    path = find_file(home, "QuvexalMeasureSettings.xml")
    if not path:
        raise RuntimeError("no parameter file written")
    text = open(path).read()
    if args.page == "meter":
        # The simulated probe offers at most 50 blocks per second in the measurement box.
        values = {"Units": "mT", "AcquisitionRate": 5000, "DisplayRate": 50, "BlockSize": 100, "Averaging": 1}
    else:
        # The simulated USB probe samples at 12.5 kHz at most and its box takes at least 0.5 blocks
        # per second: the largest block it gives is 25000 samples, every 2 s.
        values = {"Units": "mT", "AcquisitionRate": 12500, "DisplayRate": 0.5, "BlockSize": 25000,
                  "Averaging": 1, "FrequencyMin": 0, "FrequencyMax": 600}
        limits = os.path.join(home, "thirty_bands.xml")
        write_limits(limits, 30)
        values["LimitsFilePath"] = limits
        values["LimitsFileName"] = "thirty_bands.xml"
    if args.block_size > 0 and args.display_rate > 0:
        values.update({"BlockSize": args.block_size, "DisplayRate": args.display_rate,
                       "AcquisitionRate": args.block_size * args.display_rate})
    for tag, value in values.items():
        text = set_tag(text, tag, value)
    open(path, "w").write(text)

    program = Program(binary, home, True, args.probe_interval)
    button = {"meter": "meterMenuButton", "spectrum": "spectrumMenuButton", "ac": "acAnalysisMenuButton"}[args.page]
    page = {"meter": "MeterOperation", "spectrum": "SpectrumOperation", "ac": "AcAnalysisOperation"}[args.page]
    program.connect_and_open(button, page)
    if tab:
        program.click(tabs[(args.page, tab)])
    program.click("resumeButton")
    try:
        program.wait_for(lambda s: s.get("recording", {}).get("NumBlocks", 0) > 0, 20)
    except RuntimeError:
        subprocess.run(["import", "-window", "root", os.path.join(home, "no-blocks.png")])
        print("no block after Resume; screenshot in " + home)
        raise
    pid = program.pid()
    start = time.time()
    last_jiffies = thread_jiffies(pid)
    last_time = start
    max_waiting = 0
    print("t[s]  gui-thread-cpu[%]  rss[KiB]  blocks-waiting(max)  skipped  dataset-blocks", flush=True)
    while time.time() - start < args.seconds:
        end = min(args.seconds, time.time() - start + args.interval)
        while time.time() - start < end:
            values = program.state.get("values", {})
            max_waiting = max(max_waiting, int(values.get("BlocksWaiting", 0) or 0))
            time.sleep(0.1)
        now = time.time()
        jiffies = thread_jiffies(pid)
        cpu = 100.0 * (jiffies - last_jiffies) / CLK_TCK / (now - last_time)
        last_jiffies, last_time = jiffies, now
        values = program.state.get("values", {})
        recording = program.state.get("recording", {})
        print("%5.0f  %6.1f  %8d  %4d  %8s  %6s" % (now - start, cpu, rss_kib(pid), max_waiting,
                                                      values.get("SkippedBlocks", "-"),
                                                      recording.get("NumBlocks", "-")), flush=True)
        max_waiting = 0
    extra = {k: program.state.get(k) for k in ("peaks", "bands", "limitsCount", "spectrumRows") if k in program.state}
    if extra:
        print(json.dumps(extra)[:400])
    program.quit()
    program.reader.join(5)
    report = [line for line in program.lines if line.startswith("\t")]
    print("\n".join(report))


if __name__ == "__main__":
    sys.exit(main())
