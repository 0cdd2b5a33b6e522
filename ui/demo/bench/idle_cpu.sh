#!/usr/bin/env bash
# idle_cpu.sh BUILD_DIR [SECONDS]
# The toolkit at rest: uidemo, open after its animation, beside a plain wx
# program showing one frame (the reference), on the current display. Prints
# each one's CPU time over the window as a share of one core and the
# wake-ups of all its threads, from the scheduler's own counts (a running
# 10 ms timer makes about 100 a second), then the threads that woke. Goal:
# uidemo at most 0.05 % of a core and no timer running.
set -euo pipefail
build=$1 seconds=${2:-20}
demo="$build/program/uidemo"
reference="$build/bench-tools/bare_frame"
at_rest="$(cd "$(dirname "$0")/../../.." && pwd)/launcher/bench/threads_at_rest.py"

"$demo" & demo_pid=$!
# As the program runs: GTK's GL probe off.
GDK_GL=disable "$reference" --stay & reference_pid=$!
trap 'kill $demo_pid $reference_pid 2>/dev/null || true' EXIT
sleep 3  # past the demo's opening and both programs' start
counts=$(mktemp -d)
trap 'kill $demo_pid $reference_pid 2>/dev/null || true; rm -rf "$counts"' EXIT
"$at_rest" "$seconds" $demo_pid >"$counts/uidemo" & demo_counter=$!
"$at_rest" "$seconds" $reference_pid >"$counts/bare_frame"
wait $demo_counter
printf '%-16s %14s %14s\n' program "cpu % of core" "wake-ups/s"
for name in uidemo bare_frame; do
  read -r ns wakeups <"$counts/$name"
  awk -v n="$name" -v c="$ns" -v s="$seconds" -v w="$wakeups" \
    'BEGIN { printf "%-16s %14.4f %14.1f\n", n, c / 1e7 / s, w / s }'
done
for name in uidemo bare_frame; do
  tail -n +2 "$counts/$name" | awk -v n="$name" '{ printf "  %-12s %-24s %6d wake-ups %10.3f ms\n", n, $1, $3, $4 / 1e6 }'
done
echo "goal: uidemo <= 0.05 % of a core, far below 100 switches/s (no 10 ms timer)"
