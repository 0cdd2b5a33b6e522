#!/usr/bin/env bash
# idle_cpu.sh BUILD_DIR [SECONDS]
# zaq-utils at rest with its launcher hidden, the rocker's hook thread and
# the touch service's thread running and the process detection looking at
# every process each 5 s,
# beside a plain wx program showing one frame (the reference), on the
# current display. Prints each one's CPU time over the window as a share of
# one core. Goal: zaq-utils at most 0.05 % of a core.
set -euo pipefail
build=$1 seconds=${2:-20}
reference="$build/bench-tools/bare_frame"
ticks=$(getconf CLK_TCK)

# A copy of the program folder whose settings turn the detection on.
work=$(mktemp -d /tmp/hlv-hotkey-bench-XXXXXX)
cp -r "$build/program" "$work/program"
mkdir -p "$work/program/Configs" "$work/xdg"
cat >"$work/program/Configs/core.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <config catalog="General"><property key="StartWithSystem" value="0"/></config>
  <config catalog="Appearance"><property key="BootAnimate" value="0"/></config>
  <config catalog="Hotkey">
    <property key="GestureType" value="1"/>
    <property key="ProcessDetect" value="1"/>
    <property key="ForegroundProcessOnly" value="0"/>
    <property key="ExcludeProcess"><value>game.exe</value></property>
  </config>
</configuration>
XML

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# A runtime folder of its own: a zaq-utils already running for this user
# would otherwise take this start as a second one.
mkdir -m 700 "$work/run"
XDG_CONFIG_HOME="$work/xdg" XDG_RUNTIME_DIR="$work/run" "$work/program/zaq-utils" >"$work/zaq-utils.log" 2>&1 & program_pid=$!
"$reference" --stay & reference_pid=$!
trap 'kill $program_pid $reference_pid 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 5  # past both programs' start and the first process check
kill -0 "$program_pid" || { echo "zaq-utils ended early:"; cat "$work/zaq-utils.log"; exit 1; }
grep -q HookThread /proc/"$program_pid"/task/*/comm || { echo "zaq-utils runs no hook thread"; exit 1; }
grep -q TouchServiceThr /proc/"$program_pid"/task/*/comm || { echo "zaq-utils runs no touch service thread"; exit 1; }
declare -A start_cpu
for pid in $program_pid $reference_pid; do start_cpu[$pid]=$(cpu_ticks "$pid"); done
sleep "$seconds"
printf '%-16s %14s\n' program "cpu % of core"
for entry in "zaq-utils:$program_pid" "bare_frame:$reference_pid"; do
  name=${entry%%:*} pid=${entry##*:}
  cpu=$(( $(cpu_ticks "$pid") - ${start_cpu[$pid]} ))
  awk -v n="$name" -v c="$cpu" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%-16s %14.3f\n", n, 100 * c / t / s }'
done
echo "goal: zaq-utils (hidden, hook and touch threads and process detection on) <= 0.05 % of a core"
