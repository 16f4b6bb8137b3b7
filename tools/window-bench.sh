#!/usr/bin/env bash
# Runs the main window's benchmarks on a real X screen: a virtual X server
# (Xvfb) with a window manager (openbox), the program's windows on the xcb
# platform. Arguments go to the benchmark program, e.g.
#   bash tools/window-bench.sh --benchmark_filter=DefaultAutoRun
# Needs xvfb and openbox; the benchmarks are built with ONDIX_BENCHMARKS.
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${BUILD_DIR:-build}/bench/main/main_window_bench"
[ -x "$bench" ] || { echo "no $bench: build with -DONDIX_BENCHMARKS=ON" >&2; exit 1; }

source tools/xdisplay.sh
xdisplay_start --wm -screen 0 1280x1024x24 || { echo "window-bench: $xdisplay_error" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$bench" "$@"
