#!/usr/bin/env bash
# "-T" through the installed bin link: the window finds its themes beside the
# real executable and draws the same picture as the build tree's program.
# usage: screenshot_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$work/config" "$work/home" "$work/shots-build" "$work/shots-installed"

run() {  # run EXE FOLDER: one screenshot run with a runtime folder of its own
  local runtime
  runtime=$(mktemp -d "$work/run.XXXXXX")
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" timeout 60 "$1" -T "$2" >"$work/log" 2>&1 || true
}

run "$build/vantor" "$work/shots-build"
[[ -f $work/shots-build/vantor1.jpg ]] || { cat "$work/log"; fail "the build tree's vantor -T wrote no vantor1.jpg"; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
run "$work/prefix/bin/vantor" "$work/shots-installed"
[[ -f $work/shots-installed/vantor1.jpg ]] || { cat "$work/log"; fail "the installed bin/vantor -T wrote no vantor1.jpg"; }
[[ -f $work/shots-installed/vantor1x.jpg ]] || fail "the installed bin/vantor -T wrote no vantor1x.jpg"
# Same window, same theme: the pictures differ only by JPEG noise.
/usr/bin/python3 - "$work/shots-build/vantor1.jpg" "$work/shots-installed/vantor1.jpg" <<'PY' || fail "the installed window looks different"
import sys
from PIL import Image, ImageChops, ImageStat
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
if a.size != b.size:
    sys.exit(f"sizes differ: {a.size} and {b.size}")
mean = sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3
print(f"mean difference {mean:.2f}")
sys.exit(0 if mean < 4 else 1)
PY
echo "the installed program's window matches the build tree's"
