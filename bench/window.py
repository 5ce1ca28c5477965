#!/usr/bin/python3
"""The window face's costs, on demand (never part of make test):
- time from start to the main window shown (Xvfb, xdotool watches for it);
- peak memory of the idle window;
- a 4096x4096 conversion through the window (F5 to the DDS written)
  against the same conversion in the console (one run each, and the ratio);
- `vantor -v` start-up time, optionally against an older executable
  (BEFORE=path/to/vantor) such as one built before Qt was linked.

Needs Xvfb, xdotool and ImageMagick. Usage: bench/window.py BUILD_DIR [RUNS]"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TITLE = "Tarnwell PSD to DDS 2.2"


def wait_for_title(env, title, timeout=120.0, every=0.002):
    until = time.perf_counter() + timeout
    while time.perf_counter() < until:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if found.returncode == 0 and found.stdout.strip():
            return found.stdout.split()[-1]
        time.sleep(every)
    sys.exit("timed out waiting for a window titled " + title)


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def close(proc):
    proc.send_signal(signal.SIGTERM)
    proc.wait(timeout=30)


def write_config(folder, resize):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "config.ini"), "w") as config:
        config.write("[Transform]\n")
        if resize:
            config.write("Do Image Resize = 1\nImage Width = 4096\nImage Height = 4096\n"
                         "Image Width Unit = 0\nImage Height Unit = 0\nKeep Aspect Ratio = 0\n")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    vantor = os.path.join(build, "vantor")
    for tool in ("Xvfb", "xdotool", "convert"):
        if not shutil.which(tool):
            sys.exit("bench/window.py needs " + tool)
    work = tempfile.mkdtemp(prefix="vantor-window-bench-")
    display = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("QT_QPA_PLATFORM", None)
    config_folder = os.path.join(work, "config", "Tarnwell", "vantor")
    try:
        # Start to window shown, and the idle window's peak memory.
        write_config(config_folder, False)
        starts, peaks = [], []
        for _ in range(runs):
            begin = time.perf_counter()
            proc = subprocess.Popen([vantor], env=env)
            wait_for_title(env, TITLE)
            starts.append(time.perf_counter() - begin)
            time.sleep(1.0)
            peaks.append(peak_mib(proc.pid))
            close(proc)
        print(f"start to window shown: median {statistics.median(starts) * 1000:.0f} ms "
              f"(min {min(starts) * 1000:.0f}, max {max(starts) * 1000:.0f}, {runs} runs)")
        print(f"idle window peak memory: median {statistics.median(peaks):.1f} MiB")

        # 4096 x 4096 through the console and through the window.
        psd = os.path.join(work, "plasma.psd")
        subprocess.run(["convert", "-size", "4096x4096", "-seed", "7", "plasma:fractal", "-depth",
                        "8", "-type", "TrueColor", psd], check=True)
        out = os.path.join(work, "out")
        os.makedirs(out)
        begin = time.perf_counter()
        subprocess.run([vantor, "-q", "-i", psd, "-o", out], env=env, check=True)
        console = time.perf_counter() - begin
        os.remove(os.path.join(out, "plasma.dds"))

        write_config(config_folder, False)
        proc = subprocess.Popen([vantor, psd], env=env)
        window = wait_for_title(env, TITLE)
        # The window writes beside the input. The finished DDS appearing is
        # watched with a cheap stat, so the watching costs the run nothing.
        written = os.path.join(work, "plasma.dds")
        begin = time.perf_counter()
        # Real key events (XTEST) to the focused window; Qt ignores sent ones.
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "F5"], env=env,
                       check=True)
        while not os.path.exists(written):
            time.sleep(0.002)
        through_window = time.perf_counter() - begin
        done = wait_for_title(env, "Conversion complete", timeout=600, every=0.05)
        subprocess.run(["xdotool", "windowfocus", "--sync", done, "key", "Return"], env=env)
        time.sleep(0.3)
        close(proc)
        print(f"4096x4096 conversion: console {console:.2f} s, window {through_window:.2f} s, "
              f"window/console {through_window / console:.2f} (one run each)")

        # `vantor -v` start-up.
        def version_times(executable):
            times = []
            for _ in range(max(runs, 20)):
                begin = time.perf_counter()
                subprocess.run([executable, "-v"], env=env, stdout=subprocess.DEVNULL, check=True)
                times.append(time.perf_counter() - begin)
            return statistics.median(times) * 1000
        print(f"vantor -v: median {version_times(vantor):.1f} ms")
        before = os.environ.get("BEFORE")
        if before:
            print(f"vantor -v of {before}: median {version_times(before):.1f} ms")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
