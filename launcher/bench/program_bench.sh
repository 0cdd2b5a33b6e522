#!/usr/bin/env bash
# program_bench.sh BUILD_DIR [PRESSES] [SECONDS]
# The whole program as a user starts it, beside a bare full-screen frame of
# the toolkit shown on the same key (latency_host --bare), each on a private
# 1920x1080 display with a compositor over a painted root, display and
# program pinned to two cores. zaq-utils runs from a copy of the program
# folder with the default theme and the shipped layout, in 2D, without boot
# animation, splash, update check or start-up entry. Rows: start to ready
# (zaq-utils: its single-instance socket, the end of start-up; the frame,
# hidden until the key: the toolkit's first X window) as the display's first
# client and beside another toolkit client (the display never resets between
# clients), the hotkey to the first change on screen (hotkey_probe: the first
# press after start, then the median and 95th percentile of PRESSES warm
# presses), the resident memory after the first show as the only toolkit
# client and with another one running, and, hidden again, the CPU share of a
# core and the voluntary context switches over SECONDS (a running 10 ms timer
# makes 100 a second).
set -euo pipefail
build=$1 presses=${2:-30} seconds=${3:-20}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tools="$build/bench-tools"
work=$(mktemp -d /tmp/hlv-program-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

cp -r "$build/program" "$work/program"
rm -f "$work/program/Configs/"*.xml "$work/program/Launcher.xml" "$work/program/VERBOSE_MODE" \
  "$work/program/_verbose.log"
mkdir -p "$work/program/Configs"
cat >"$work/program/Configs/core.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <config catalog="General">
    <property key="StartWithSystem" value="0"/>
    <property key="CheckUpdate" value="0"/>
  </config>
  <config catalog="Appearance">
    <property key="LaunchMode" value="0"/>
    <property key="BootAnimate" value="0"/>
    <property key="ShowSplash" value="0"/>
  </config>
</configuration>
XML

# Inside the private display: $1 the command line to start, $2 how to tell
# it is ready ("socket PATH" or "window NAME"), $3 the probe, $4 presses,
# $5 seconds, $6 "companion" to keep another toolkit client running.
measure='
  now() { date +%s%N; }
  if [ "$6" = companion ]; then "$7" --bare & companion=$!; sleep 1; fi
  start=$(now)
  $1 >/dev/null 2>&1 & host=$!
  trap "kill $host ${companion:-} 2>/dev/null" EXIT
  what=${2%% *} where=${2#* }
  until if [ "$what" = socket ]; then [ -S "$where" ]; else xdotool search --pid $host >/dev/null 2>&1; fi; do
    kill -0 $host 2>/dev/null || { echo "ended during start-up" >&2; exit 1; }
    [ $(( $(now) - start )) -lt 60000000000 ] || { echo "not ready after a minute" >&2; exit 1; }
  done
  ready=$(( ($(now) - start) / 1000 ))
  sleep 2
  latency=$("$3" "$4" 960 540)
  rss=$(awk "/^VmRSS/ { print \$2 }" /proc/$host/status)
  cpu() { awk "{ print \$14 + \$15 }" /proc/$host/stat; }
  switches() { awk "/^voluntary_ctxt_switches/ { print \$2 }" /proc/$host/status; }
  c0=$(cpu) s0=$(switches)
  sleep "$5"
  echo "$ready $latency $rss $(( $(cpu) - c0 )) $(( $(switches) - s0 ))"'

run() {  # name, command line, readiness, companion
  # A fresh runtime folder: a socket left by the run before is no sign of readiness.
  rm -rf "$work/run" && mkdir -p -m 700 "$work/run" && mkdir -p "$work/xdg"
  XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/xdg" HLV_FACTOR_SCALE=1 \
    taskset -c 0,1 "$source_dir/scripts/xtest" --compositor --screen 1920x1080 --bg '#204080' \
    bash -c "$measure" _ "$2" "$3" "$tools/hotkey_probe" "$presses" "$seconds" "$4" "$tools/latency_host"
}

program_line="$work/program/zaq-utils"
bare_line="$tools/latency_host --bare"
read -r p_ready p_first p_p50 p_p95 p_rss p_cpu p_sw < <(run zaq-utils "$program_line" "socket $work/run/zaq-utils.socket" alone)
read -r b_ready b_first b_p50 b_p95 b_rss b_cpu b_sw < <(run bare "$bare_line" "window -" alone)
read -r p_ready2 _ _ _ p_rss2 _ _ < <(run zaq-utils "$program_line" "socket $work/run/zaq-utils.socket" companion)
read -r b_ready2 _ _ _ b_rss2 _ _ < <(run bare "$bare_line" "window -" companion)

ticks=$(getconf CLK_TCK)
row() {  # label, program, bare, unit divisor, goal
  awk -v l="$1" -v p="$2" -v b="$3" -v d="$4" -v g="$5" 'BEGIN {
    p /= d; b /= d
    printf "%-34s %10.2f %10.2f %8s   %s\n", l, p, b, (b > 0 ? sprintf("%.2f", p / b) : "-"), g }'
}
printf '%-34s %10s %10s %8s   %s\n' measure zaq-utils "bare wxGTK" ratio goal
row "start to ready, first client, ms" "$p_ready" "$b_ready" 1000 "<= 100"
row "start to ready, beside another, ms" "$p_ready2" "$b_ready2" 1000 "<= 100"
row "hotkey to screen, first press, ms" "$p_first" "$b_first" 1 "<= 33"
row "hotkey to screen, p50 of $presses, ms" "$p_p50" "$b_p50" 1 "<= 8"
row "hotkey to screen, p95 of $presses, ms" "$p_p95" "$b_p95" 1 "<= 16"
row "RSS after first show, MB" "$p_rss" "$b_rss" 1024 "<= 40"
row "RSS beside another client, MB" "$p_rss2" "$b_rss2" 1024 "<= 40"
row "hidden CPU over ${seconds} s, % core" "$(( p_cpu * 100000 / ticks / seconds ))" \
  "$(( b_cpu * 100000 / ticks / seconds ))" 1000 "<= 0.05"
row "voluntary switches over ${seconds} s" "$p_sw" "$b_sw" 1 "<= 40"
