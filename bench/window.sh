#!/usr/bin/env bash
# The window face's benchmarks, on demand: bench/window.sh [BUILD_DIR] [RUNS]
# (BEFORE=path/to/an/older/vantor also times its start-up for comparison).
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/window.py" "${1:-build}" "${2:-5}"
