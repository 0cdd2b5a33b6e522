#!/usr/bin/env bash
# hotkey_latency.sh BUILD_DIR [RUNS] [SECONDS]
# The launcher against the hotkey, on a private 1080p display with a
# compositor over a painted root, the display and the programs pinned to two
# cores: the launcher (latency_host) beside a bare full-screen frame of the
# toolkit shown on the same key (latency_host --bare). The whole-program
# bench's show_probe presses Alt+S through XTEST and reads the screen's row
# and column through its centre: the first changed pixel of the first press
# after start, then the median and 95th percentile of RUNS warm presses,
# with the map and the first frame pushed (which may still be transparent)
# as details. Then, hidden again: the resident memory and the CPU share of a
# core over SECONDS with the wake-ups of all its threads (the scheduler's
# counts; a running 10 ms timer makes about 100 a second).
set -euo pipefail
build=$1 runs=${2:-30} seconds=${3:-20}
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)
tools="$build/bench-tools"

# Inside the private display: $1 host, $2 its flag, $3 probe, $4 runs, $5
# seconds, $6 the threads' counter. The probe prints, for the first press
# and then the median and 95th percentile of the others, the map, the first
# frame pushed, the first changed pixel and the fully shown screen (ms).
measure='
  # Both as the program runs, which turns the GL probe of GTK off itself.
  export GDK_GL=disable
  "$1" $2 & host=$!
  trap "kill $host 2>/dev/null" EXIT
  # The pointer off the row and the column the probe reads.
  xdotool mousemove 200 200
  sleep 2
  read -r -a shows < <("$3" presses "$4" 960 540 $host)
  rss=$(awk "/^VmRSS/ { print \$2 }" /proc/$host/status)
  echo "${shows[2]} ${shows[6]} ${shows[10]} ${shows[4]} ${shows[5]} $rss $("$6" "$5" $host | head -n1)"'

printf '%-18s %8s %8s %8s %8s %9s %9s %10s %12s\n' program "first ms" "p50 ms" "p95 ms" "map p50" "push p50" \
  "RSS MB" "cpu % core" "wake-ups/s"
for entry in "launcher:" "bare wxGTK frame:--bare"; do
  name=${entry%%:*} flag=${entry#*:}
  read -r first p50 p95 map push rss cpu sw < <(taskset -c 0,1 "$source_dir/scripts/xtest" --compositor \
    --screen 1920x1080 --bg '#204080' bash -c "$measure" _ "$tools/latency_host" "$flag" "$tools/show_probe" "$runs" \
    "$seconds" "$source_dir/launcher/bench/threads_at_rest.py")
  awk -v n="$name" -v f="$first" -v a="$p50" -v b="$p95" -v m="$map" -v d="$push" -v r="$rss" -v c="$cpu" -v w="$sw" \
    -v s="$seconds" 'BEGIN { printf "%-18s %8s %8s %8s %8s %9s %9.1f %10.4f %12.1f\n", n, f, a, b, m, d, r / 1024, c / 1e7 / s, w / s }'
done
echo "first, p50, p95: hotkey to the first changed pixel on screen; map and push: the window's map and its first frame"
echo "goal for the launcher: p50 <= 8 ms, p95 <= 16 ms, first <= 33 ms, RSS <= 40 MB, hidden cpu <= 0.05 %, no 10 ms timer"
