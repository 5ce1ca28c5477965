#!/usr/bin/python3
"""Times whole vantor conversions against yardsticks, pair by pair.

Each row names two commands, A (vantor) and B (the yardstick): the bare
library calls of the pipeline (bench_libcalls), ImageMagick, nvcompress,
vantor's own plain conversion for the rows of an edit, or vantor on one
thread (VANTOR_THREADS=1) for the rows of all threads. They run in turn,
A B A B ..., after one warm-up pair that is not counted; each pair gives a
ratio A/B of wall time and one of CPU time (user + system of the finished
process), and the row prints the median of those ratios with the lowest and
highest as the spread. Pairing keeps a ratio meaningful while the machine's
speed drifts. Peak memory is each process's largest resident size; the row
prints the median of each side and their ratio. The plain 8-bit rows run
from 1024 to 16384 pixels a side; a table after them gives vantor's time per
pixel at each size, which stays flat when the conversion is linear.

The batch rows time one run over a tree of 200 small PSDs in subfolders
against 200 runs of one file each (a shell script of 200 lines, whose CPU time
and peak memory include its children's), check that both leave the same files
with the same bytes, and compare the batch's peak memory with that of its
largest file converted alone.

Usage: bench/run.py [BUILD_DIR] [PAIRS] [batch]   (PAIRS at least 7, default 11: on a
busy machine single pairs spread by a fifth either way, and the median needs them;
"batch" runs the batch rows alone)"""
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def measure(cmd, env):
    """Wall seconds, CPU seconds and peak resident MiB of one finished run."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(cmd))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def convert(args):
    subprocess.run(["/usr/bin/convert"] + args, check=True, stdout=subprocess.DEVNULL)


def read_once(path):
    with open(path, "rb") as f:
        while f.read(1 << 20):
            pass


def make_inputs(work, size, kinds=("rgb8", "rgb16", "cmyk8")):
    """Plasma PSDs (photograph-like detail, which is what DXT1 encoders see)
    in 8-bit RGB, 16-bit RGB and 8-bit CMYK, and the 8-bit picture as PNG
    for nvcompress. Read once afterwards so no run pays for the disk."""
    base = os.path.join(work, f"plasma{size}")
    plasma = ["-size", f"{size}x{size}", "-seed", "7", "plasma:fractal"]
    options = {"rgb8": ["-depth", "8", "-type", "TrueColor"],
               "rgb16": ["-depth", "16", "-type", "TrueColor"],
               "cmyk8": ["-colorspace", "CMYK", "-depth", "8"]}
    for kind in kinds:
        convert(plasma + options[kind] + [f"{base}-{kind}.psd"])
    convert([base + "-rgb8.psd[0]", base + "-rgb8.png"])
    for kind in kinds:
        read_once(f"{base}-{kind}.psd")
    read_once(base + "-rgb8.png")
    return base


def make_mirrored_psd(png, out):
    """A flat 8-bit RGB PSD (raw rows) twice the picture's size each way:
    the picture and its mirror images, so the plasma runs on without seams.
    ImageMagick's policy stops short of 16384 pixels a side, Pillow does not."""
    script = r"""
import struct, sys
from PIL import Image
Image.MAX_IMAGE_PIXELS = None
src = Image.open(sys.argv[1]).convert("RGB")
w, h = src.size
big = Image.new("RGB", (2 * w, 2 * h))
big.paste(src, (0, 0))
big.paste(src.transpose(Image.FLIP_LEFT_RIGHT), (w, 0))
big.paste(src.transpose(Image.FLIP_TOP_BOTTOM), (0, h))
big.paste(src.transpose(Image.ROTATE_180), (w, h))
with open(sys.argv[2], "wb") as f:
    f.write(b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, 2 * h, 2 * w, 8, 3))
    f.write(struct.pack(">IIIH", 0, 0, 0, 0))
    for band in big.split():
        f.write(band.tobytes())
"""
    subprocess.run(["/usr/bin/python3", "-c", script, png, out], check=True)
    read_once(out)


def row(label, a, b, pairs, env):
    """Prints the row and returns vantor's (A's) median wall and CPU seconds."""
    for cmd in (a, b):  # warm-up: caches, page tables, fontconfig's cache
        measure(cmd, env)
    runs_a, runs_b = [], []
    for _ in range(pairs):
        runs_a.append(measure(a, env))
        runs_b.append(measure(b, env))
    wall = [x[0] / y[0] for x, y in zip(runs_a, runs_b)]
    cpu = [x[1] / y[1] for x, y in zip(runs_a, runs_b)]
    peak_a = statistics.median(r[2] for r in runs_a)
    peak_b = statistics.median(r[2] for r in runs_b)
    print(f"{label:<34} {statistics.median(r[0] for r in runs_a):>6.3f} "
          f"{statistics.median(r[0] for r in runs_b):>6.3f}  "
          f"{statistics.median(wall):>5.3f} [{min(wall):.2f}-{max(wall):.2f}]  "
          f"{statistics.median(cpu):>5.3f} [{min(cpu):.2f}-{max(cpu):.2f}]  "
          f"{peak_a:>6.0f} {peak_b:>6.0f} {peak_a / peak_b:>5.3f}", flush=True)
    return statistics.median(r[0] for r in runs_a), statistics.median(r[1] for r in runs_a)


def make_tree(work, count=200, side=256):
    """`count` plasma PSDs of side x side in ten subfolders (tiles of one
    plasma, so each has its own content), and the 200 single runs as a shell
    script writing the same layout into single/."""
    tree = os.path.join(work, "tree")
    columns = 16
    rows_ = (count + columns - 1) // columns
    convert(["-size", f"{columns * side}x{rows_ * side}", "-seed", "11", "plasma:fractal",
             "-depth", "8", "-type", "TrueColor", "-crop", f"{side}x{side}", "+repage",
             os.path.join(work, "tile-%03d.psd")])
    inputs = []
    for i in range(count):
        sub = os.path.join(tree, f"set{i % 10}", "walls" if i % 3 else "roof")
        os.makedirs(sub, exist_ok=True)
        path = os.path.join(sub, f"tile{i:03d}.psd")
        os.rename(os.path.join(work, f"tile-{i:03d}.psd"), path)
        inputs.append(path)
    for leftover in os.listdir(work):
        if leftover.startswith("tile-"):
            os.remove(os.path.join(work, leftover))
    return tree, inputs


def same_trees(a, b):
    """The relative paths of the files of two trees, when they match byte for
    byte; None when they differ."""
    def files(root):
        found = {}
        for folder, _, names in os.walk(root):
            for n in names:
                path = os.path.join(folder, n)
                with open(path, "rb") as f:
                    found[os.path.relpath(path, root)] = f.read()
        return found
    fa, fb = files(a), files(b)
    return sorted(fa) if fa == fb else None


def batch_rows(vantor, work, out, pairs, env):
    tree, inputs = make_tree(work)
    batch_out = os.path.join(work, "batch-out")
    single_out = os.path.join(work, "single-out")
    script = os.path.join(work, "singles.sh")
    with open(script, "w") as f:
        f.write("set -e\n")
        for path in inputs:
            folder = os.path.join(single_out, os.path.relpath(os.path.dirname(path), tree))
            os.makedirs(folder, exist_ok=True)
            f.write(f"'{vantor}' -q -i '{path}' -o '{folder}'\n")
    os.makedirs(batch_out, exist_ok=True)
    batch = [vantor, "-q", "-i", tree, "-o", batch_out]
    row(f"batch of {len(inputs)} vs {len(inputs)} single runs", batch, ["/bin/sh", script],
        pairs, env)
    same = same_trees(batch_out, single_out)
    if same is None or len(same) != len(inputs):
        sys.exit("batch and single runs left different files")
    print(f"{'':<34} both leave the same {len(same)} files, byte for byte", flush=True)

    # Memory: one large document among the small ones costs the batch what it
    # costs alone, not the sum.
    big = os.path.join(tree, "set5", "big.psd")
    convert(["-size", "4096x4096", "-seed", "7", "plasma:fractal", "-depth", "8",
             "-type", "TrueColor", big])
    row("batch of 201 (one 4096) vs the 4096", batch, [vantor, "-q", "-i", big, "-o", out],
        pairs, env)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    pairs = max(7, int(sys.argv[2]) if len(sys.argv) > 2 else 11)
    batch_only = len(sys.argv) > 3 and sys.argv[3] == "batch"
    vantor = os.path.join(build, "vantor")
    libcalls = os.path.join(build, "bench", "bench_libcalls")
    work = tempfile.mkdtemp(prefix="vantor-bench-")
    env = dict(os.environ, XDG_RUNTIME_DIR=work, XDG_CONFIG_HOME=work)
    out = os.path.join(work, "out")
    os.makedirs(out)

    def v(psd, *options):
        return [vantor, "-i", psd, "-o", out, "-q", *options]

    frame = ["--fr-solid-left=20", "--fr-solid-right=20", "--fr-solid-top=20",
             "--fr-solid-bottom=20", "--fr-solid-left-color=FFFF00",
             "--fr-solid-right-color=00FF00", "--fr-solid-top-color=FF0000",
             "--fr-solid-bottom-color=0000FF", "--fr-solid-opacity=200"]
    text = ["--wm-text=Tarnwell test texture %width%x%height%", "--wm-text-antialiasing",
            "--wm-back-opacity=90"]
    half = ["--width=50", "--height=50", "--width-unit=percent", "--height-unit=percent"]

    print(f"{pairs} pairs A B after one warm-up pair ({2 * pairs} for frame and text mark); "
          "ratios are A/B, median [lowest-highest]")
    print(f"{'row (A vs B)':<34} {'A s':>6} {'B s':>6}  {'wall A/B':<17}  {'cpu A/B':<17}  "
          f"{'A MiB':>6} {'B MiB':>6} {'ratio':>5}")
    one = ["/usr/bin/env", "VANTOR_THREADS=1"]
    linear = []
    try:
        batch_rows(vantor, work, out, pairs, env)
        for size in (1024, 2048, 4096, 8192, 16384) if not batch_only else ():
            if size == 16384:
                # Made from the 8192 picture, which the loop has just used.
                base = os.path.join(work, f"plasma{size}")
                make_mirrored_psd(os.path.join(work, "plasma8192-rgb8.png"), base + "-rgb8.psd")
            else:
                base = make_inputs(work, size, ("rgb8", "rgb16", "cmyk8") if size == 4096
                                   else ("rgb8",))
            rgb8, png = base + "-rgb8.psd", base + "-rgb8.png"
            mips = int(math.log2(size)) + 1
            bare = [libcalls, rgb8, os.path.join(out, "bare.dds")]
            # The largest rows take a minute a pair on the bare calls' side.
            n = 7 if size == 16384 else pairs
            wall, cpu = row(f"{size} rgb8 vantor vs bare calls", v(rgb8), bare, n, env)
            linear.append((size, wall, cpu))
            if size == 4096:
                row(f"{size} rgb8 vantor 1 thread vs bare calls", one + v(rgb8), bare, n, env)
            if size in (4096, 16384):
                row(f"{size} rgb8 vantor all threads vs 1 thread", v(rgb8), one + v(rgb8), n,
                    env)
            if size not in (2048, 4096):
                continue
            magick = ["/usr/bin/convert", rgb8 + "[0]", "-define", "dds:compression=dxt1",
                      "-define", f"dds:mipmaps={mips}", os.path.join(out, "im.dds")]
            nvidia = ["/usr/bin/nvcompress", "-fast", "-bc1", png, os.path.join(out, "nv.dds")]
            row(f"{size} rgb8 vantor vs ImageMagick", v(rgb8), magick, pairs, env)
            row(f"{size} rgb8 vantor vs nvcompress", v(rgb8), nvidia, pairs, env)
            # At both sizes, so the memory a frame or a mark adds shows as the
            # same few MiB whatever the image's size.
            # An edit against the plain run sits near 1 with its bound at 1.03,
            # so its median gets twice the pairs.
            row(f"{size} rgb8 frame vs plain vantor", v(rgb8, *frame), v(rgb8), 2 * pairs, env)
            row(f"{size} rgb8 text mark vs plain vantor", v(rgb8, *text), v(rgb8), 2 * pairs, env)
            if size != 4096:
                continue
            row(f"{size} rgb8 resize 50% vs bare calls", v(rgb8, *half),
                [libcalls, rgb8, os.path.join(out, "bare.dds"), "--half"], pairs, env)
            for kind in ("rgb16", "cmyk8"):
                psd = f"{base}-{kind}.psd"
                row(f"{size} {kind} vantor vs bare calls", v(psd),
                    [libcalls, psd, os.path.join(out, "bare.dds")], pairs, env)
        if linear:
            print()
            print("vantor, plain 8-bit RGB (medians of the rows above): time per pixel by size")
            print(f"{'side':>6} {'wall s':>8} {'cpu s':>8} {'wall ns/px':>11} {'cpu ns/px':>10}")
        for size, wall, cpu in linear:
            pixels = size * size
            print(f"{size:>6} {wall:>8.3f} {cpu:>8.3f} {wall * 1e9 / pixels:>11.2f} "
                  f"{cpu * 1e9 / pixels:>10.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
