#!/usr/bin/env bash
# idle_cpu.sh BUILD_DIR [SECONDS]
# The toolkit at rest: uidemo, open after its animation, beside a plain wx
# program showing one frame (the reference), on the current display. Prints
# each one's CPU time over the window as a share of one core, and its
# voluntary context switches (a running 10 ms timer makes about 100 a
# second). Goal: uidemo at most 0.05 % of a core and no timer running.
set -euo pipefail
build=$1 seconds=${2:-20}
demo="$build/program/uidemo"
reference="$build/bench-tools/bare_frame"
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

"$demo" & demo_pid=$!
"$reference" --stay & reference_pid=$!
trap 'kill $demo_pid $reference_pid 2>/dev/null || true' EXIT
sleep 3  # past the demo's opening and both programs' start
declare -A start_cpu start_switches
for pid in $demo_pid $reference_pid; do
  start_cpu[$pid]=$(cpu_ticks "$pid") start_switches[$pid]=$(switches "$pid")
done
sleep "$seconds"
printf '%-16s %14s %22s\n' program "cpu % of core" "voluntary switches/s"
for entry in "uidemo:$demo_pid" "bare_frame:$reference_pid"; do
  name=${entry%%:*} pid=${entry##*:}
  cpu=$(( $(cpu_ticks "$pid") - ${start_cpu[$pid]} ))
  sw=$(( $(switches "$pid") - ${start_switches[$pid]} ))
  awk -v n="$name" -v c="$cpu" -v t="$ticks" -v s="$seconds" -v w="$sw" \
    'BEGIN { printf "%-16s %14.3f %22.1f\n", n, 100 * c / t / s, w / s }'
done
echo "goal: uidemo <= 0.05 % of a core, far below 100 switches/s (no 10 ms timer)"
