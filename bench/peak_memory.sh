#!/usr/bin/env bash
# Peak memory of whole conversions (never part of make test), against the
# model the pipeline checks before decoding (src/engine/size_limits.cpp):
#   bench/peak_memory.sh [BUILD_DIR] [SIDE]
# Writes 8, 16 and 32-bit RGB pictures of SIDE x SIDE (default 8192; the
# 32-bit one is uncompressed, 12 bytes a pixel on disk) to a temporary folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
side=${2:-8192}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/runtime"
chmod 700 "$work/runtime"
budget=$(awk '/MemTotal/ {print int($2 / 1024 / 2)}' /proc/meminfo)
printf '%-8s %10s %12s %12s %10s\n' depth decoded measured model budget
for depth in 8 16 32; do
  extra=()
  [ "$depth" = 32 ] && extra=(--raw)  # FreeImage decodes 32-bit data only uncompressed
  /usr/bin/python3 "$here/make_psd.py" "$work/in.psd" "$side" "$side" "$depth" "${extra[@]}"
  kb=$( { /usr/bin/time -f '%M' env XDG_RUNTIME_DIR="$work/runtime" "$build/vantor" -q \
          -i "$work/in.psd" -o "$work/out" >/dev/null; } 2>&1 | tail -1)
  read -r decoded model < <(/usr/bin/python3 - "$side" "$depth" <<'PY'
import sys
side, depth = int(sys.argv[1]), int(sys.argv[2])
decoded = side * side * 3 * depth / 8
factor = {8: 3.0, 16: 3.6, 32: 2.4}[depth]
model = max(decoded * factor, side * side * 4 * 2.5)
print(int(decoded / 2**20), int(model / 2**20))
PY
)
  printf '%-8s %7s MiB %8s MiB %8s MiB %6s MiB\n' "rgb$depth" "$decoded" "$((kb / 1024))" "$model" "$budget"
  rm -f "$work/in.psd" "$work/out/"*
done
