#!/usr/bin/env python3
"""What the whole player costs and how quickly it answers, beside mpv.

The real program runs on a private X display (Xvfb), driven with xdotool, and
plays through a private PulseAudio server with a null sink; mpv plays the same
song in the same seconds on a second private server. CPU, wakeups and peak
memory come from /proc. Latencies are heard at the sink's monitor (parec),
which runs only while timing: a monitor reader costs the server about as much
as a player does. A latency runs from just before xdotool sends the input to
the first 10 ms blocks at the monitor that show the answer (sound, silence, the
other tone, a lower level), so it includes starting xdotool, a few ms.

Usage: python3 bench/player_cost.py BUILD_DIR [--rounds N] [--only cost|latency|seek]
                                              [--monitor-ms MS]
The MP3 files come from tools/make_bench_fixtures.sh.
"""

import argparse
import atexit
import json
import os
import shutil
import signal
import select
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"
MAKER = "tools/make_bench_fixtures.sh"
TITLE = "Quillmere Mp3 Player"
CLK_TCK = os.sysconf("SC_CLK_TCK")

RATE = 44100
BLOCK = RATE // 100  # frames in one 10 ms analysis block
SILENT = 0.003       # RMS below this (about -50 dBFS) is silence
# The marked files hold sines at -6 dBFS (RMS 0.35). A block counts as a tone only
# near that level, so that a block cut short by a gap in the output (fewer zero
# crossings) is not taken for the lower tone.
TONE = 0.28
HIGH_TONE = 15       # zero crossings per block: 440 Hz gives 9, 1760 Hz gives 35
# parec's fragment, the grain of the timing. The null sink runs at the lowest
# latency any of its streams asks for, so this also bounds the sink's own delay
# while timing; --monitor-ms shows how the answers change on a slower sink.
MONITOR_MS = 10

# Places in the window, in twips inside the client area (the program's design).
FIRST_ENTRY = (600, 700)
SEEK_BAR = (4320, 2040, 3135, 315)  # x, y, width, height
BUTTONS = {
    "start": (4387, 2827), "back": (4987, 2827), "stop": (5587, 2827),
    "pause": (6187, 2827), "play": (6787, 2827), "forward": (7387, 2827),
    "volume down": (2647, 5407), "volume up": (2887, 5407),
}
CLIENT_HEIGHT_PX = 382  # 5730 twips

# --------------------------------------------------------------------------
# Processes: every one started here is ended here, by its PID, whatever happens.

started = []


def spawn(args, env=None, **kwargs):
    process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, **kwargs)
    started.append(process)
    return process


def end(process, grace=3.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(grace)
    if process in started:
        started.remove(process)


def end_all():
    for process in reversed(list(started)):
        try:
            end(process)
        except Exception:  # cleanup goes on with the others
            pass


def on_signal(number, _frame):
    sys.exit(128 + number)


def fail(message):
    print(f"player_cost: {message}", file=sys.stderr)
    sys.exit(1)


def wait_until(check, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    fail(f"timed out after {timeout:.0f} s waiting for {what}")

# --------------------------------------------------------------------------
# /proc figures


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime + stime, all threads


def context_switches(pid):
    """Voluntary and involuntary switches of all live threads: each is a wakeup."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
        except FileNotFoundError:  # the thread ended meanwhile
            pass
    return total


def peak_rss_mb(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return 0.0


def sample(pids, seconds):
    """CPU share (of one core) and wakeups/s of each pid over the same seconds."""
    before = {pid: (cpu_seconds(pid), context_switches(pid)) for pid in pids}
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    result = {}
    for pid in pids:
        cpu, switches = before[pid]
        result[pid] = ((cpu_seconds(pid) - cpu) / elapsed, (context_switches(pid) - switches) / elapsed)
    return result

# --------------------------------------------------------------------------
# Sound servers and the monitor


class SoundServer:
    """A PulseAudio server of its own (runtime folder and home) with one null sink."""

    def __init__(self, root, name):
        self.dir = Path(root) / name
        (self.dir / "home").mkdir(parents=True)
        self.dir.chmod(0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=str(self.dir), HOME=str(self.dir / "home"),
                        PULSE_SERVER=f"unix:{self.dir}/pulse/native")
        self.env.pop("SDL_AUDIODRIVER", None)  # the program picks its own output
        self.log = open(self.dir / "server.log", "w")
        # Running as root, pulseaudio only warns; a home of its own keeps its
        # cookie and state out of the real one.
        self.process = spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                              "--load=module-null-sink sink_name=nul",
                              "--load=module-native-protocol-unix"],
                             env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(self.answers, 10, f"the sound server in {self.dir}")

    def answers(self):
        if self.process.poll() is not None:
            fail(f"the sound server ended; see {self.dir}/server.log")
        return subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=5).returncode == 0

    @property
    def pid(self):
        return self.process.pid


class Monitor:
    """What reaches the null sink, as 10 ms blocks of (time heard, RMS, zero crossings).

    Blocks are timed by when parec hands them over, the last block of a read at
    the read's time and earlier ones 10 ms apart."""

    def __init__(self, server):
        self.blocks = []
        self.lock = threading.Lock()
        self.process = spawn(["parec", "-d", "nul.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                              "--channels=2", f"--latency-msec={MONITOR_MS}"],
                             env=server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        wait_until(lambda: len(self.blocks) > 5, 5, "sound from the monitor")

    def read(self):
        size = BLOCK * 4
        pending = b""
        while True:
            data = self.process.stdout.read1(65536)
            if not data:
                return
            now = time.monotonic()
            pending += data
            count = len(pending) // size
            new = [analyse(pending[i * size:(i + 1) * size]) for i in range(count)]
            pending = pending[count * size:]
            with self.lock:
                self.blocks += [(now - (count - 1 - i) * 0.01, rms, crossings)
                                for i, (rms, crossings) in enumerate(new)]

    def stop(self):
        end(self.process)

    def level_before(self, t0, span=0.3):
        with self.lock:
            levels = [rms for t, rms, _ in self.blocks if t0 - span <= t < t0 and rms >= SILENT]
        return statistics.median(levels) if levels else 0.0

    def wait_for(self, t0, heard, timeout=3.0, run=2):
        """Milliseconds from t0 to the first of `run` blocks in a row that satisfy
        heard(rms, crossings), or None after the timeout."""
        deadline = t0 + timeout
        while True:
            with self.lock:
                after = [b for b in self.blocks if b[0] > t0]
            streak = 0
            for index, (_, rms, crossings) in enumerate(after):
                streak = streak + 1 if heard(rms, crossings) else 0
                if streak == run:
                    return 1000 * (after[index - run + 1][0] - t0)
            if time.monotonic() > deadline + 0.1:
                return None
            time.sleep(0.02)


def analyse(block):
    samples = struct.unpack(f"<{len(block) // 2}h", block)
    rms = (sum(s * s for s in samples) / len(samples)) ** 0.5 / 32768
    left = samples[0::2]
    crossings = sum(1 for a, b in zip(left, left[1:]) if (a < 0) != (b < 0))
    return rms, crossings


def sounding(rms, _crossings):
    return rms >= SILENT


def silent(rms, _crossings):
    return rms < SILENT


def low_tone(rms, crossings):
    return rms >= TONE and crossings < HIGH_TONE


def high_tone(rms, crossings):
    return rms >= TONE and crossings >= HIGH_TONE

# --------------------------------------------------------------------------
# The player and mpv


class Display:
    """A private X server on the first free display number, which it names itself."""

    def __init__(self):
        read, write = os.pipe()
        self.process = spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                             pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            if not select.select([read], [], [], max(deadline - time.monotonic(), 0))[0]:
                break
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            fail("Xvfb did not start")
        self.name = ":" + number.decode().strip()


def xdotool(display, *args):
    result = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display.name),
                            capture_output=True, text=True, timeout=10)
    return result.stdout


class Player:
    """The real program in a folder of its own with one MP3 file: its file list
    shows the MP3 files beside the executable."""

    def __init__(self, program, song, display, server, root):
        self.display = display
        folder = Path(tempfile.mkdtemp(dir=root, prefix="player-"))
        shutil.copy2(program, folder / "tunewhirl")
        try:
            os.link(song, folder / song.name)
        except OSError:
            shutil.copy2(song, folder / song.name)
        env = dict(server.env, DISPLAY=display.name)
        self.log = open(folder / "player.log", "w")
        self.process = spawn([str(folder / "tunewhirl")], env=env, cwd=folder,
                             stdout=self.log, stderr=subprocess.STDOUT)
        self.window = wait_until(self.find_window, 15, "the player window")
        time.sleep(0.5)  # the file list fills itself once the window shows
        geometry = dict(line.split("=") for line in xdotool(display, "getwindowgeometry", "--shell",
                                                            self.window).split())
        self.left = int(geometry["X"])
        self.top = int(geometry["Y"]) + int(geometry["HEIGHT"]) - CLIENT_HEIGHT_PX  # below the menu bar

    def find_window(self):
        if self.process.poll() is not None:
            fail(f"the player ended at start (exit {self.process.returncode})")
        found = xdotool(self.display, "search", "--onlyvisible", "--name", f"^{TITLE}$").split()
        return found[0] if found else None

    @property
    def pid(self):
        return self.process.pid

    def point(self, x, y):
        return str(self.left + x // 15), str(self.top + y // 15)

    def click(self, x, y):
        """Clicks at a place in twips; returns the moment just before the click.
        No --sync: it waits for ever when the pointer is already there. The X
        server keeps the order of the move and the click of one connection."""
        t0 = time.monotonic()
        xdotool(self.display, "mousemove", *self.point(x, y), "click", "1")
        return t0

    def press(self, button):
        return self.click(*BUTTONS[button])

    def select_file(self):
        return self.click(*FIRST_ENTRY)

    def double_click_file(self):
        """Two clicks 80 ms apart from one xdotool, so that a busy machine cannot
        part them into two single clicks; returns about when the second one,
        which loads and plays, is sent."""
        t0 = time.monotonic()
        xdotool(self.display, "mousemove", *self.point(*FIRST_ENTRY), "click", "--repeat", "2", "--delay", "80", "1")
        return t0 + 0.08

    def drag_seek_bar(self, fraction):
        """Drags the seek bar's handle from near its start (it must be within the
        first 6 pixels, or the press is a page step instead) to `fraction` of its
        length; the position moves with the mouse, before the release."""
        x, y, width, height = SEEK_BAR
        t0 = time.monotonic()
        xdotool(self.display, "mousemove", *self.point(x + 90, y + height // 2), "mousedown", "1",
                "mousemove", *self.point(int(x + width * fraction), y + height // 2), "mouseup", "1")
        return t0

    def alive(self):
        return self.process.poll() is None

    def quit(self):
        end(self.process)


class Mpv:
    """mpv playing a file on a server, driven through its command socket."""

    def __init__(self, song, server, root):
        self.control = Path(root) / "mpv.socket"
        self.control.unlink(missing_ok=True)
        self.process = spawn(["mpv", "--no-config", "--ao=pulse", "--no-video", "--really-quiet",
                              f"--input-ipc-server={self.control}", str(song)],
                             env=server.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self.control.exists, 10, "mpv's command socket")
        self.connection = socket.socket(socket.AF_UNIX)
        self.connection.connect(str(self.control))
        self.replies = self.connection.makefile("r")
        wait_until(self.playing, 10, "mpv to play")

    def playing(self):
        """Whether the file is open: a seek sent before then fails."""
        if self.process.poll() is not None:
            fail("mpv ended at once")
        self.connection.sendall(b'{"command": ["get_property", "playback-time"], "request_id": 1}\n')
        while True:
            reply = json.loads(self.replies.readline())
            if reply.get("request_id") == 1:
                return reply.get("error") == "success"

    def send(self, *command):
        """Sends a command; returns the moment just before."""
        t0 = time.monotonic()
        self.connection.sendall((json.dumps({"command": list(command)}) + "\n").encode())
        return t0

    @property
    def pid(self):
        return self.process.pid

    def quit(self):
        self.connection.close()
        end(self.process)
        self.control.unlink(missing_ok=True)


def confirm_sound(server, player):
    """Fails unless the player's sound reaches its sink. The player keeps a
    stream on the server even while nothing plays, so only the monitor tells
    that it plays there and not on its silent output. The monitor ends at once:
    it would cost the server as much as the player."""
    t0 = time.monotonic()
    monitor = Monitor(server)
    heard = monitor.wait_for(t0, sounding)
    monitor.stop()
    if heard is None:
        said = Path(player.log.name).read_text().strip()
        fail("the player plays, but no sound reaches its sound server (did it fall back to its silent output?)"
             + (f"; it said: {said}" if said else ""))


def mpv_seek(song, server, monitor, root, *seek):
    """mpv's time to sound after a seek sent as soon as it plays the file, as the
    yardstick of the player's."""
    mpv = Mpv(song, server, root)
    ms = monitor.wait_for(mpv.send("seek", *seek), high_tone, timeout=4.0)
    mpv.quit()
    return ms


# --------------------------------------------------------------------------
# One round of each measurement


SETTLE = 1.0     # seconds after a change before counting
STEADY = 15.0    # seconds of playing counted
STATE = 5.0      # seconds counted loaded, paused and stopped
AFTER_OPEN = 0.05  # a seek "right after open" comes this long after the double click


def cost_round(figures, program, display, ours, theirs, root):
    """CPU, wakeups and memory: loaded, playing beside mpv, paused and stopped."""
    song = FIXTURES / "song-cbr192.mp3"
    player = Player(program, song, display, ours, root)
    player.select_file()
    time.sleep(SETTLE)
    cpu, wakeups = sample([player.pid], STATE)[player.pid]
    figures.add("loaded", cpu, wakeups)

    player.double_click_file()
    confirm_sound(ours, player)
    mpv = Mpv(song, theirs, root)
    time.sleep(SETTLE)
    got = sample([player.pid, ours.pid, mpv.pid, theirs.pid], STEADY)
    figures.add("playing", got[player.pid][0], got[player.pid][1])
    figures.put("playing server CPU", got[ours.pid][0])
    figures.put("playing server wakeups", got[ours.pid][1])
    figures.put("mpv CPU", got[mpv.pid][0])
    figures.put("mpv server CPU", got[theirs.pid][0])
    figures.put("mpv wakeups", got[mpv.pid][1])
    figures.put("mpv server wakeups", got[theirs.pid][1])
    total, mpv_total = got[player.pid][0] + got[ours.pid][0], got[mpv.pid][0] + got[theirs.pid][0]
    figures.put("playing total CPU", total)
    figures.put("mpv total CPU", mpv_total)
    figures.put("CPU vs mpv", total / max(mpv_total, 1e-9))
    rss, mpv_rss = peak_rss_mb(player.pid), peak_rss_mb(mpv.pid)
    figures.put("RSS MB", rss)
    figures.put("mpv RSS MB", mpv_rss)
    figures.put("RSS vs mpv", rss / mpv_rss)

    player.press("pause")
    mpv.send("set_property", "pause", True)
    time.sleep(SETTLE)
    got = sample([player.pid, mpv.pid], STATE)
    figures.add("paused", *got[player.pid])
    figures.add("mpv paused", *got[mpv.pid])
    mpv.quit()
    player.press("play")
    time.sleep(0.5)
    player.press("stop")
    time.sleep(SETTLE)
    figures.add("stopped", *sample([player.pid], STATE)[player.pid])
    if not player.alive():
        fail("the player ended while measured")
    player.quit()


def latency_round(figures, program, display, ours, root):
    """Time to hear each answer; the song has 440 Hz for 5 s, then 1760 Hz."""
    player = Player(program, FIXTURES / "marks-cbr192.mp3", display, ours, root)
    monitor = Monitor(ours)
    heard = figures.latency

    heard("first sound after double click", monitor.wait_for(player.double_click_file(), sounding))
    # The drag comes first, while the handle is still at the start where it is grabbed.
    time.sleep(0.3)
    heard("seek bar to the middle", monitor.wait_for(player.drag_seek_bar(0.5), high_tone))
    time.sleep(0.5)
    heard("go to start", monitor.wait_for(player.press("start"), low_tone))
    time.sleep(1.0)
    heard("5 s forward", monitor.wait_for(player.press("forward"), high_tone))  # about 1 s -> 6 s
    time.sleep(1.0)
    heard("5 s back", monitor.wait_for(player.press("back"), low_tone))  # about 7 s -> 2 s
    time.sleep(0.5)
    heard("silence after pause", monitor.wait_for(player.press("pause"), silent, run=3))
    time.sleep(0.5)
    heard("first sound after play", monitor.wait_for(player.press("play"), sounding))
    time.sleep(0.5)
    t0 = player.press("volume down")
    level = monitor.level_before(t0)
    heard("volume step heard", monitor.wait_for(t0, lambda rms, _: SILENT <= rms < 0.8 * level, run=3))
    time.sleep(0.5)
    player.press("volume up")
    time.sleep(0.5)
    heard("silence after stop", monitor.wait_for(player.press("stop"), silent, run=3))
    monitor.stop()
    if not player.alive():
        fail("the player ended while timed")
    player.quit()


def seek_round(figures, program, display, ours, theirs, root):
    """A seek right after opening a 60-minute file: 4.5 s of silence, then a tone,
    so only audio from the new position sounds."""
    for name in ("seek-cbr128.mp3", "seek-vbr-xing.mp3"):
        monitor = Monitor(theirs)
        figures.latency(f"{name} mpv 30 min", mpv_seek(FIXTURES / name, theirs, monitor, root, 1800, "absolute"))
        figures.latency(f"{name} mpv 5 s", mpv_seek(FIXTURES / name, theirs, monitor, root, 5, "relative"))
        monitor.stop()

        player = Player(program, FIXTURES / name, display, ours, root)
        monitor = Monitor(ours)
        for label, seek in (("30 min", lambda: player.drag_seek_bar(0.5)),
                            ("5 s", lambda: player.press("forward"))):
            player.double_click_file()  # opens the file afresh: nothing indexed yet
            time.sleep(AFTER_OPEN)
            figures.latency(f"{name} {label}", monitor.wait_for(seek(), high_tone, timeout=4.0))
            player.press("stop")
            time.sleep(0.5)
        monitor.stop()
        player.quit()

# --------------------------------------------------------------------------
# The table


class Figures:
    """Every round's value of each figure, by name."""

    def __init__(self):
        self.values = {}

    def put(self, key, value):
        self.values.setdefault(key, []).append(value)

    def add(self, state, cpu, wakeups):
        self.put(f"{state} CPU", cpu)
        self.put(f"{state} wakeups", wakeups)

    def latency(self, what, ms):
        self.put(what, ms if ms is not None else float("inf"))


def table(figures, rounds):
    """One table: the player's median and range, mpv's median, their ratio, the target."""
    inf = float("inf")
    rows = []

    def text(value, unit):
        return "not heard" if value == inf else f"{value:.3g} {unit}".strip()

    def median(key, scale):
        return statistics.median(figures.values[key]) * scale if key in figures.values else None

    def row(label, key, unit, scale=1.0, mpv=None, ratio=None, target=None):
        """`target` applies to the ratio where there is one, else to the player's figure."""
        if key not in figures.values:
            return
        ours, theirs, times = median(key, scale), median(mpv, scale), median(ratio, 1.0)
        values = [v * scale for v in figures.values[key]]
        lost = values.count(inf)
        spread = f"{min(values):.3g}-{max(values):.3g}" if len(values) > 1 and not lost else ""
        if lost:
            spread = f"{lost} of {len(values)} not heard"
        judged, verdict = (times if ratio else ours), ""
        if target is not None:
            verdict = "ok" if judged <= target else "MISSED"
        rows.append((label, text(ours, unit), spread, text(theirs, unit) if theirs is not None else "",
                     text(times, "x") if times is not None else "",
                     f"<= {target:g}{' x' if ratio else ' ' + unit}" if target is not None else "", verdict))

    row("playing: CPU, process + its sound server", "playing total CPU", "%", 100, "mpv total CPU",
        "CPU vs mpv", 0.5)
    row("playing: CPU of the process", "playing CPU", "%", 100, "mpv CPU")
    row("playing: CPU of its sound server", "playing server CPU", "%", 100, "mpv server CPU")
    row("playing: wakeups of the process", "playing wakeups", "/s", 1, "mpv wakeups", target=30)
    row("playing: wakeups of its sound server", "playing server wakeups", "/s", 1, "mpv server wakeups")
    row("peak RSS", "RSS MB", "MB", 1, "mpv RSS MB", "RSS vs mpv", 0.75)
    for state in ("loaded", "paused", "stopped"):
        row(f"{state}: wakeups", f"{state} wakeups", "/s", mpv=f"mpv {state} wakeups", target=3)
        row(f"{state}: CPU", f"{state} CPU", "%", 100, mpv=f"mpv {state} CPU")
    row("first sound after double click", "first sound after double click", "ms", target=200)
    row("first sound after play", "first sound after play", "ms", target=200)
    row("silence after pause", "silence after pause", "ms", target=150)
    row("volume step heard", "volume step heard", "ms", target=150)
    row("silence after stop", "silence after stop", "ms", target=150)
    row("5 s forward", "5 s forward", "ms", target=150)
    row("5 s back", "5 s back", "ms", target=150)
    row("seek bar to the middle of 4 min", "seek bar to the middle", "ms", target=150)
    row("go to start", "go to start", "ms", target=150)
    for name in ("seek-cbr128.mp3", "seek-vbr-xing.mp3"):
        far, near = f"{name} 30 min", f"{name} 5 s"
        if far not in figures.values:
            continue
        figures.values[f"{name} ratio"] = [f / n if max(f, n) < inf else inf
                                           for f, n in zip(figures.values[far], figures.values[near])]
        kind = name[5:-4]
        row(f"60 min {kind} just opened: 5 s step", near, "ms", mpv=f"{name} mpv 5 s")
        row(f"60 min {kind} just opened: 30 min seek", far, "ms", mpv=f"{name} mpv 30 min", target=100)
        row(f"60 min {kind} just opened: 30 min vs 5 s", f"{name} ratio", "x", target=1.5)

    heads = ("figure", "player", f"range, {rounds} rounds", "mpv", "ratio", "target", "")
    widths = [max(len(r[i]) for r in rows + [heads]) for i in range(len(heads))]
    print("| " + " | ".join(h.ljust(w) for h, w in zip(heads, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")

# --------------------------------------------------------------------------


def main():
    global MONITOR_MS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir", help="the build folder that holds tunewhirl, e.g. build/dev")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--monitor-ms", type=int, default=MONITOR_MS, help="parec's latency while timing")
    parser.add_argument("--only", choices=("cost", "latency", "seek"), action="append",
                        help="run only these parts (repeatable)")
    args = parser.parse_args()
    MONITOR_MS = args.monitor_ms

    program = Path(args.build_dir).resolve() / "tunewhirl"
    if not program.is_file():
        fail(f"no program at {program}: build it first (cmake --build --preset dev)")
    missing = [tool for tool in ("pulseaudio", "pactl", "parec", "mpv", "Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        fail(f"missing {', '.join(missing)}: install them with bash tools/setup.sh")
    needed = ["song-cbr192.mp3", "marks-cbr192.mp3", "seek-cbr128.mp3", "seek-vbr-xing.mp3"]
    absent = [name for name in needed if not (FIXTURES / name).is_file()]
    if absent:
        fail(f"missing {', '.join(absent)} in {FIXTURES}: make them with bash {MAKER}")

    # Inside the build folder, so that the MP3 files can be hard-linked beside the program.
    root = tempfile.mkdtemp(prefix="player-cost-", dir=Path(args.build_dir).resolve())
    atexit.register(shutil.rmtree, root, ignore_errors=True)
    atexit.register(end_all)  # runs first: the processes end before their folders go
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)

    parts = args.only or ["cost", "latency", "seek"]
    display = Display()
    ours = SoundServer(root, "ours")
    theirs = SoundServer(root, "mpv")
    figures = Figures()
    for number in range(1, args.rounds + 1):
        print(f"round {number} of {args.rounds}", file=sys.stderr)
        if "cost" in parts:
            cost_round(figures, program, display, ours, theirs, root)
        if "latency" in parts:
            latency_round(figures, program, display, ours, root)
        if "seek" in parts:
            seek_round(figures, program, display, ours, theirs, root)
    table(figures, args.rounds)


if __name__ == "__main__":
    main()
