#!/usr/bin/env bash
# program_bench.sh BUILD_DIR [PRESSES] [SHOWS] [SECONDS]
# The whole program as a user meets it, beside its peer: a small resident
# program of the same toolkit (bare_frame) that shows an undecorated
# full-screen frame on the same key, run as the program runs (GTK's GL probe
# off). Each on a private 1920x1080 display over a painted root, display and
# program pinned to two cores, the program's run and the peer's taking turns.
# zaq-utils runs from a copy of the program folder with the default theme and
# the shipped layout, in 2D, without boot animation, splash, update check or
# start-up entry.
#
# Rows (show_probe, which presses the key through XTEST and reads the screen):
#  - start to the first window mapped on the hotkey (the probe presses it
#    every 2 ms from the start), as the display's first client and beside
#    another toolkit client; each side's own sign of readiness (the
#    program's single-instance socket, the peer's line on its output while
#    its frame is still hidden) as a detail;
#  - with and without a compositor: the hotkey to the first changed pixel on
#    the screen (the headline), to the window's map, to its first frame
#    pushed (damage; a show's first push may be fully transparent) and to
#    the last change (fully shown); the first press after start apart, then
#    the median and 95th percentile of PRESSES warm presses;
#  - the CPU of a show and a hide, of the program and of the X server (which
#    copies and blends what the program sends), over up to 20 cycles without
#    pixel reads;
#  - RSS and PSS (smaps_rollup) after start, after the first show and after
#    SHOWS shows, and of the PSS the anonymous part (heap, stacks, written
#    library data: what no other process shares). The kernel's PSS splits
#    each page of a library among all processes on the machine that map it,
#    so it moves by 10-15 MB with the other toolkit programs that happen to
#    run ("alone": no other client on its display). So PSS is also counted
#    beside one other client of the same toolkit (wxWidgets on GTK), a bare
#    frame that stays up: a page of a file that both map counts half, every
#    other one whole (pss_beside.py), read once the first show has been
#    hidden again, for the program and the peer alike;
#  - the 3D launcher (LaunchMode on, DisplayMode 1: layered) with a
#    compositor: the hotkey to the first changed pixel, the map and the first
#    frame pushed (first press, then at most 20 warm presses), and RSS/PSS
#    after the first show with the GL driver's files (Mesa, LLVM and what
#    they load) counted apart, read as the first show ends;
#  - hidden again: the CPU share of a core over SECONDS and the wake-ups of
#    every thread, from the scheduler's counts (threads_at_rest.py; a running
#    10 ms timer makes 100 a second), with the threads that woke by name;
#  - with the boot animation (the shipped sounds played through a recorder
#    paced like a device): start to ready beside the same start without it,
#    and the animation thread's frames/s (from the verbose log) and CPU
#    (/proc/PID/task/TID/stat), layered under a compositor and plain.
set -euo pipefail
usage() {
  echo "usage: program_bench.sh BUILD_DIR [PRESSES=50] [SHOWS=100] [SECONDS=20]" >&2
  echo "program_bench.sh: $1" >&2
  exit 2
}
[ $# -ge 1 ] && [ $# -le 4 ] || usage "one to four arguments"
build=$1 presses=${2:-50} shows=${3:-100} seconds=${4:-20}
for value in "$presses" "$shows" "$seconds"; do
  [[ $value =~ ^[0-9]{1,6}$ ]] || usage "PRESSES, SHOWS and SECONDS are whole numbers, not \"$value\""
done
[ "$presses" -ge 1 ] || usage "PRESSES must be at least 1"
[ "$seconds" -ge 1 ] || usage "SECONDS must be at least 1"
# The first show and the PRESSES warm ones, then at least one more.
[ "$shows" -ge $(( presses + 2 )) ] || usage "SHOWS ($shows) must be at least PRESSES + 2 ($(( presses + 2 )))"
start_runs=${START_RUNS:-9}
[[ $start_runs =~ ^[1-9][0-9]{0,2}$ ]] || usage "START_RUNS is a whole number from 1 to 999, not \"$start_runs\""
[ -x "$build/bench-tools/show_probe" ] && [ -x "$build/program/zaq-utils" ] ||
  usage "$build holds no bench-tools/show_probe or program/zaq-utils (a tree built with -DHLV_BUILD_BENCH=ON)"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The starts run in their temporary folder, where a crash leaves its core.
build=$(cd "$build" && pwd)
tools="$build/bench-tools"
work=$(mktemp -d /tmp/hlv-program-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

cp -r "$build/program" "$work/program"
rm -f "$work/program/Configs/"*.xml "$work/program/Launcher.xml" "$work/program/VERBOSE_MODE" \
  "$work/program/_verbose.log"
mkdir -p "$work/program/Configs"
configure() {  # LaunchMode, BootAnimate, DisplayMode
  cat >"$work/program/Configs/core.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <config catalog="General"><property key="StartWithSystem" value="0"/><property key="CheckUpdate" value="0"/></config>
  <config catalog="Appearance"><property key="LaunchMode" value="$1"/><property key="BootAnimate" value="$2"/><property key="ShowSplash" value="0"/></config>
  <config catalog="Graphic"><property key="DisplayMode" value="$3"/></config>
</configuration>
XML
}
configure 0 0 1
# Counts the PSS of one process beside one other.
export PSS_BESIDE="$source_dir/launcher/bench/pss_beside.py"
# Tells what a program left that ended or hung during its start.
export LEFT_BEHIND="$source_dir/launcher/bench/left_behind.sh"
# The CPU and wake-ups of every thread of a process at rest.
export THREADS_AT_REST="$source_dir/launcher/bench/threads_at_rest.py"
cycles=$(( presses < 20 ? presses : 20 ))
# The files of the GL driver stack, counted apart in the 3D memory rows.
export GL_FILES='mesa_shader_cache|/dri/|libEGL|libGL|libglapi|libgbm|libdrm|libLLVM|libz3|libedit|libelf|libsensors|libtinfo|libicu|libxml2|libpciaccess|libwayland-server|libxcb-(dri|present|sync|randr|xfixes)|libxshmfence|libX11-xcb'

# Inside the private display. $1 what: "start" (to ready), "grab" (to the
# hotkey taken, the probe pressing it from the start) or "show"; $2 the
# command line; $3 how to tell it is ready ("socket PATH", or "said": a line
# on its output); $4 the probe; $5 presses; $6 shows; $7 seconds; $8
# "companion" to keep another toolkit client running; $9 that client's
# command line (a small frame shown at once, which leaves the hotkey to the
# program timed).
measure='
  what=$1 line=$2 ready_kind=${3%% *} socket=${3#* } probe=$4
  now() { date +%s%N; }
  # The pointer away from the probe pixel and the launcher opening under it.
  xdotool mousemove 200 200
  if [ "$8" = companion ]; then $9 >/dev/null & companion=$!; sleep 1; fi
  # Waits between looks at readiness without starting a process: a sleep
  # started every millisecond takes the pinned cores from the start timed.
  mkfifo "$TMPDIR/pause" && exec {pause}<>"$TMPDIR/pause"
  cd "$TMPDIR" && ulimit -c unlimited 2>/dev/null
  start=$(now)
  $line >"$TMPDIR/said" 2>"$TMPDIR/errors" & host=$!
  trap "kill $host ${companion:-} 2>/dev/null" EXIT
  left_behind() { "$LEFT_BEHIND" "${line%% *}" "$1" "$TMPDIR" "$TMPDIR/said" "$TMPDIR/errors"; }
  is_ready() {
    if [ "$ready_kind" = socket ]; then [ -S "$socket" ]; else [ -s "$TMPDIR/said" ]; fi
  }
  if [ "$what" = grab ]; then "$probe" grab "$start" 1600 900 >"$TMPDIR/grab" & grabber=$!; fi
  deadline=$(( ${EPOCHREALTIME/./} + 60000000 ))
  until is_ready; do
    kill -0 $host 2>/dev/null || { echo "ended during start-up" >&2; wait $host; left_behind $?; exit 1; }
    [ ${EPOCHREALTIME/./} -lt $deadline ] || { echo "not ready after a minute" >&2; left_behind -; exit 1; }
    read -r -t 0.001 -u $pause || true
  done
  ready=$(( ($(now) - start) / 1000 ))
  if [ "$what" = start ]; then echo "$ready"; exit; fi
  if [ "$what" = grab ]; then wait $grabber; cat "$TMPDIR/grab"; exit; fi
  sleep 2
  if [ "$what" = memory ]; then
    "$probe" presses 0 1600 900 $host >/dev/null
    beside=$(/usr/bin/python3 "$PSS_BESIDE" $host ${companion:-0}) || beside=-1
    echo "$beside"
    exit
  fi
  if [ "$what" = show3d ]; then
    # The first show alone, then the GL files of the process, then the warm
    # presses. Fields: first map damage, p50 map damage, p95 map damage, RSS
    # PSS after the first show, GL RSS PSS, first p50 p95 pixel.
    read -r -a first < <("$probe" presses 0 1600 900 $host)
    gl=$(awk -v files="$GL_FILES" "/^[0-9a-f]+-[0-9a-f]+ / { gl = \$6 ~ files }
      gl && /^(Rss|Pss):/ { sum[\$1] += \$2 } END { printf \"%d %d\", sum[\"Rss:\"], sum[\"Pss:\"] }" /proc/$host/smaps)
    read -r -a warm < <("$probe" presses "$5" 1600 900 $host)
    echo "${first[0]} ${first[1]} ${warm[4]} ${warm[5]} ${warm[8]} ${warm[9]} ${first[12]} ${first[13]} $gl" \
      "${first[2]} ${warm[6]} ${warm[10]}"
    exit
  fi
  memory() { awk "/^(Rss|Pss|Pss_Anon):/ { printf \"%s \", \$2 }" /proc/$host/smaps_rollup; }
  at_start=$(memory)
  read -r -a first < <("$probe" presses "$5" 1600 900 $host)
  "$probe" presses $(( $6 - $5 - 2 )) 1600 900 $host >"$TMPDIR/more"
  after=$(awk "{ print \$(NF - 2), \$(NF - 1), \$NF }" "$TMPDIR/more")
  # Past the tail of the last hide.
  sleep 1
  "$THREADS_AT_REST" "$7" $host >"$TMPDIR/idle"
  idle=$(head -n1 "$TMPDIR/idle")
  # Each thread that woke, for the table below the rows.
  tail -n +2 "$TMPDIR/idle" >"$IDLE_THREADS"
  # Show and hide cycles without a pixel read (the presses above warmed the
  # program up): ns on a core of the program and of the X server (which
  # blends and copies what the program pushes) per cycle.
  cpu_ns() { cat /proc/$1/task/*/schedstat 2>/dev/null | awk "{ t += \$1 } END { printf \"%.0f\", t }"; }
  p0=$(cpu_ns $host) x0=$(cpu_ns $HLV_XTEST_SERVER_PID)
  "$probe" cycles "$CYCLES"
  cycle="$(( ($(cpu_ns $host) - p0) / CYCLES )) $(( ($(cpu_ns $HLV_XTEST_SERVER_PID) - x0) / CYCLES ))"
  echo "${first[*]} $at_start $after $idle $cycle"'

run() {  # what, compositor flag, command line, readiness, companion[, file for the idle threads]
  # A fresh runtime folder: a socket left by the run before is no sign of readiness.
  rm -rf "$work/run" "$work/tmp" && mkdir -p -m 700 "$work/run" && mkdir -p "$work/xdg" "$work/tmp"
  IDLE_THREADS=${6:-/dev/null} CYCLES=$cycles \
    XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/xdg" HLV_FACTOR_SCALE=1 TMPDIR="$work/tmp" \
    taskset -c 0,1 "$source_dir/scripts/xtest" $2 --screen 1920x1080 --bg '#204080' \
    bash -c "$measure" _ "$1" "$3" "$4" "$tools/show_probe" "$presses" "$shows" "$seconds" "$5" \
    "$bare_line --stay"
}

program_line="$work/program/zaq-utils"
program_ready="socket $work/run/zaq-utils.socket"
# The peer runs as the program does: the program turns GTK's GL probe off
# before the toolkit starts (it would load the GL driver into the process).
bare_line="env GDK_GL=disable $tools/bare_frame"
# Ready and the hotkey taken from starts of their own: the probe's presses
# every 2 ms would load the cores the start is timed on. Each row is the
# median of START_RUNS starts (environment; default 9), the program's and
# the frame's alternating: a single start scatters by tens of milliseconds.
mkdir -p "$work/starts"
for _ in $(seq "$start_runs"); do
  for what in start grab; do
    for companion in alone companion; do
      run "$what" --compositor "$program_line" "$program_ready" "$companion" >>"$work/starts/p-$what-$companion"
      run "$what" --compositor "$bare_line" said "$companion" >>"$work/starts/b-$what-$companion"
    done
  done
done
median() { sort -g "$work/starts/$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
p_ready=$(median p-start-alone) b_ready=$(median b-start-alone)
p_ready2=$(median p-start-companion) b_ready2=$(median b-start-companion)
p_grab=$(median p-grab-alone) b_grab=$(median b-grab-alone)
p_grab2=$(median p-grab-companion) b_grab2=$(median b-grab-companion)
# Fields: first map damage pixel full, p50 x4, p95 x4, RSS PSS anonymous
# PSS after the first show, the same after the last of this probe, at start
# and after all shows, ns on a core while hidden, wake-ups, ns of the
# program and of the X server per show and hide; then the PSS after the
# first show beside another toolkit client.
declare -A p b
for config in comp nocomp; do
  flag=--compositor
  [ "$config" = nocomp ] && flag=
  read -r -a fields < <(run show "$flag" "$program_line" "$program_ready" alone "$work/idle-p-$config")
  read -r -a beside < <(run memory "$flag" "$program_line" "$program_ready" companion)
  fields+=("${beside[@]}")
  for i in "${!fields[@]}"; do p[$config,$i]=${fields[$i]}; done
  read -r -a fields < <(run show "$flag" "$bare_line" said alone "$work/idle-b-$config")
  read -r -a beside < <(run memory "$flag" "$bare_line" said companion)
  fields+=("${beside[@]}")
  for i in "${!fields[@]}"; do b[$config,$i]=${fields[$i]}; done
done
configure 1 0 1
presses_3d=$(( presses < 20 ? presses : 20 ))
read -r -a d3 < <(presses=$presses_3d run show3d --compositor "$program_line" "$program_ready" alone)
configure 0 0 1

# The boot animation rows, each a start to ready of its own. $1 the
# program, $2 its socket. Prints the microseconds to ready, the CPU ticks of
# the thread "BootAnimation" last seen while it ran and those of llvmpipe's
# workers ("llvmpipe-N"), which do the rasterising while it waits for them.
# Readiness is looked for every millisecond, as in the start rows, and the
# threads every 20 (builtins only, so the watching costs the pinned cores
# little).
boot_measure='
  mkfifo "$TMPDIR/pause" && exec {pause}<>"$TMPDIR/pause"
  cd "$TMPDIR" && ulimit -c unlimited 2>/dev/null
  start=$EPOCHREALTIME ticks=0 workers=0 look=0
  "$1" >"$TMPDIR/output" 2>&1 & host=$!
  trap "kill $host 2>/dev/null" EXIT
  left_behind() { "$LEFT_BEHIND" "$1" "$2" "$TMPDIR" "$TMPDIR/output" "${1%/*}/_verbose.log"; }
  elapsed() { local now=$EPOCHREALTIME; echo $(( ${now/./} - ${start/./} )); }
  until [ -S "$2" ]; do
    kill -0 $host 2>/dev/null || { echo "ended during start-up" >&2; wait $host; left_behind "$1" $?; exit 1; }
    read -r -t 0.001 -u $pause || true
    (( look++ % 20 == 0 )) || continue
    [ "$(elapsed)" -lt 60000000 ] || { echo "not ready after a minute" >&2; left_behind "$1" -; exit 1; }
    # The threads it starts take its name; theirs are counted with its own.
    sum=0 rasterising=0
    for task in /proc/$host/task/*; do
      comm= stat=()
      read -r comm 2>/dev/null <"$task/comm" || continue
      case $comm in
        BootAnimation) read -r -a stat <"$task/stat" 2>/dev/null && sum=$(( sum + stat[13] + stat[14] )) ;;
        llvmpipe-*) read -r -a stat <"$task/stat" 2>/dev/null && rasterising=$(( rasterising + stat[13] + stat[14] )) ;;
      esac
    done
    [ "$sum" -gt 0 ] && ticks=$sum
    [ "$rasterising" -gt 0 ] && workers=$rasterising
  done
  ready=$(elapsed)
  # The memory once the animation thread has released its scene (it does
  # after ready) and ended: RSS, PSS and anonymous PSS in kB.
  for _ in $(seq 100); do
    grep -qs "^BootAnimation" /proc/$host/task/*/comm || break
    sleep 0.02
  done
  memory=$(awk "/^(Rss|Pss|Pss_Anon):/ { printf \"%s \", \$2 }" /proc/$host/smaps_rollup)
  echo "$ready $ticks $workers $memory"'
boot_run() {  # BootAnimate, DisplayMode, compositor flag
  rm -rf "$work/run" "$work/tmp" "$work/program/_verbose.log" && mkdir -p -m 700 "$work/run" && mkdir -p "$work/tmp"
  configure 0 "$1" "$2"
  HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/xdg" HLV_FACTOR_SCALE=1 TMPDIR="$work/tmp" \
    taskset -c 0,1 "$source_dir/scripts/xtest" $3 --screen 1920x1080 --bg '#204080' \
    bash -c "$boot_measure" _ "$program_line" "$work/run/zaq-utils.socket"
}
# The animation's frames and milliseconds from the verbose log.
boot_frames() { sed -n 's/.*Startup animation: \([0-9]*\) frames in \([0-9]*\) ms\./\1 \2/p' "$work/program/_verbose.log"; }
# The shipped sounds through a recorder that pv paces at their byte rate.
mkdir -p "$work/home"
cat >"$work/home/.asoundrc" <<'ALSA'
pcm.!default {
  type file
  slave.pcm "null"
  file "|exec pv -q -L 176400 >/dev/null"
  format "raw"
}
ALSA
kickoff_ms=$(/usr/bin/python3 -c 'import sys, wave
w = wave.open(sys.argv[1]); print(w.getnframes() * 1000 // w.getframerate())' "$work/program/Sounds/Kickoff.ZAQ.Rennick.wav")
touch "$work/program/VERBOSE_MODE"
read -r boot_off_ready _ _ boot_off_rss boot_off_pss boot_off_anon < <(boot_run 0 1 --compositor)
read -r boot_layered_ready boot_layered_ticks boot_layered_workers boot_layered_rss boot_layered_pss boot_layered_anon \
  < <(boot_run 1 1 --compositor)
read -r boot_layered_frames boot_layered_ms < <(boot_frames)
read -r boot_plain_ready boot_plain_ticks boot_plain_workers < <(boot_run 1 0 "")
read -r boot_plain_frames boot_plain_ms < <(boot_frames)

row() {  # label, zaq-utils, bare ("-": none), goal[, decimals]
  awk -v l="$1" -v p="$2" -v b="$3" -v g="$4" -v d="${5:-2}" 'BEGIN {
    printf "%-64s %10." d "f %10s %8s   %s\n", l, p, (b == "-" ? "-" : sprintf("%." d "f", b)),
      (b != "-" && b > 0 ? sprintf("%.2f", p / b) : "-"), g }'
}
mb() {  # label, field of p and b (kB; negative: not measured)[, goal], in the loop below
  local ours=${p[$config,$2]} bare=${b[$config,$2]}
  [ "$ours" -ge 0 ] || { echo "$label: $1: not measured (see pss_beside.py)"; return; }
  row "$label: $1, MB" "$(( ours / 1024 ))" "$([ "$bare" -ge 0 ] && echo $(( bare / 1024 )) || echo -)" "${3:-}"
}
printf '%-64s %10s %10s %8s   %s\n' measure zaq-utils "peer" ratio goal
# The same event on both sides: the first window mapped on the hotkey,
# pressed every 2 ms from the start.
row "start to first map on the hotkey, first client, ms" "$p_grab" "$b_grab" "<= 1.5 x peer"
row "start to first map on the hotkey, later client, ms" "$p_grab2" "$b_grab2" "<= 1.5 x peer, <= 150"
# Each side's own sign of the end of its start (the program's socket, the
# peer's line on its output, its frame still hidden): not comparable.
row "  detail: start to the socket (program), said ready (peer), first client, ms" \
  "$(( p_ready / 1000 ))" "$(( b_ready / 1000 ))" "" 0
row "  detail: start to the socket (program), said ready (peer), later client, ms" \
  "$(( p_ready2 / 1000 ))" "$(( b_ready2 / 1000 ))" "" 0
# Stages in the probe's fields: 0 map, 1 frame pushed, 2 pixel changed, 3 fully shown.
press_rows() {  # label, stage[, goal]
  local first=$2 p50=$(( $2 + 4 )) p95=$(( $2 + 8 ))
  row "$label: first press to $1, ms" "${p[$config,$first]}" "${b[$config,$first]}" "${3:-}"
  row "$label: p50 of $presses to $1, ms" "${p[$config,$p50]}" "${b[$config,$p50]}" "${3:-}"
  row "$label: p95 of $presses to $1, ms" "${p[$config,$p95]}" "${b[$config,$p95]}" "${3:-}"
}
idle_threads() {  # side: the threads that woke while hidden, most wake-ups first
  awk -v side="$1" 'NR <= 8 { printf "    %s %-24s %6d wake-ups %10.3f ms\n", side, $1, $3, $4 / 1e6 }' \
    "$work/idle-${1:0:1}-$config"
}
for config in comp nocomp; do
  label="compositor"
  [ "$config" = nocomp ] && label="no compositor"
  press_rows "first changed pixel" 2 "<= 1 x peer"
  press_rows "map" 0
  # The first push of a show may be fully transparent: it changes no pixel.
  press_rows "frame pushed (detail)" 1
  press_rows "fully shown" 3
  row "$label: CPU per show and hide, program + X server, ms" \
    "$(awk -v a="${p[$config,26]}" -v x="${p[$config,27]}" 'BEGIN { print (a + x) / 1e6 }')" \
    "$(awk -v a="${b[$config,26]}" -v x="${b[$config,27]}" 'BEGIN { print (a + x) / 1e6 }')" "<= 3 x peer"
  row "  detail: of it the program's, ms" "$(awk -v a="${p[$config,26]}" 'BEGIN { print a / 1e6 }')" \
    "$(awk -v a="${b[$config,26]}" 'BEGIN { print a / 1e6 }')" ""
  row "  detail: of it the X server's, ms" "$(awk -v a="${p[$config,27]}" 'BEGIN { print a / 1e6 }')" \
    "$(awk -v a="${b[$config,27]}" 'BEGIN { print a / 1e6 }')" ""
  mb "RSS at start" 18
  mb "PSS at start, alone" 19
  mb "anonymous PSS at start" 20
  mb "RSS after the first show" 12 "<= 60"
  mb "PSS after the first show, alone" 13
  mb "PSS after the first show beside a wxGTK frame" 28 "<= 35"
  mb "anonymous PSS after the first show" 14
  mb "RSS after $shows shows" 21 "flat"
  mb "PSS after $shows shows, alone" 22
  mb "anonymous PSS after $shows shows" 23 "flat"
  row "$label: hidden CPU over $seconds s (scheduler ns), % core" \
    "$(awk -v n="${p[$config,24]}" -v s="$seconds" 'BEGIN { print n / 1e7 / s }')" \
    "$(awk -v n="${b[$config,24]}" -v s="$seconds" 'BEGIN { print n / 1e7 / s }')" "<= 0.05" 4
  row "$label: wake-ups of all threads over $seconds s" "${p[$config,25]}" "${b[$config,25]}" "<= $seconds" 0
  idle_threads program
  idle_threads bare
done

# The 3D launcher beside the bare frame's figures with a compositor.
row "3D: first press to first changed pixel, ms" "${d3[10]}" "${b[comp,2]}" "<= 1 x peer"
row "3D: p50 of $presses_3d to first changed pixel, ms" "${d3[11]}" "${b[comp,6]}" "<= 1 x peer"
row "3D: p95 of $presses_3d to first changed pixel, ms" "${d3[12]}" "${b[comp,10]}" "<= 1 x peer"
row "3D: first press to map, ms" "${d3[0]}" "${b[comp,0]}" ""
row "3D: first press to frame pushed (detail), ms" "${d3[1]}" "${b[comp,1]}" ""
row "3D: p50 of $presses_3d to map, ms" "${d3[2]}" "${b[comp,4]}" ""
row "3D: p50 of $presses_3d to frame pushed (detail), ms" "${d3[3]}" "${b[comp,5]}" ""
row "3D: p95 of $presses_3d to map, ms" "${d3[4]}" "${b[comp,8]}" ""
row "3D: p95 of $presses_3d to frame pushed (detail), ms" "${d3[5]}" "${b[comp,9]}" ""
row "3D: RSS after the first show without GL, MB" "$(( (d3[6] - d3[8]) / 1024 ))" "$(( ${b[comp,12]} / 1024 ))" ""
row "3D: PSS after the first show without GL, MB" "$(( (d3[7] - d3[9]) / 1024 ))" "$(( ${b[comp,13]} / 1024 ))" ""
row "3D: GL driver's files, RSS MB" "$(( d3[8] / 1024 ))" - ""
row "3D: GL driver's files, PSS MB" "$(( d3[9] / 1024 ))" - ""

ticks=$(getconf CLK_TCK)
boot_row() {  # label, value, goal[, decimals]
  awk -v l="$1" -v v="$2" -v g="$3" -v d="${4:-1}" 'BEGIN { printf "%-64s %10." d "f   %s\n", l, v, g }'
}
printf '\n%-64s %10s   %s\n' "boot animation (Kickoff $kickoff_ms ms)" zaq-utils goal
core_share() {  # CPU ticks, the animation's milliseconds: the share of a core over it and the Kickoff
  awk -v t="$1" -v k="$ticks" -v m="$2" -v o="$kickoff_ms" 'BEGIN { print t / k * 100000 / (m + o) }'
}
boot_row "start to ready without the animation, ms" "$(( boot_off_ready / 1000 ))" ""
boot_row "start to ready with the animation, ms" "$(( boot_layered_ready / 1000 ))" ""
boot_row "added by the animation, ms" "$(( (boot_layered_ready - boot_off_ready) / 1000 ))" "<= $(( kickoff_ms + 4250 + 150 ))"
boot_row "RSS after ready without the animation, MB" "$(( boot_off_rss / 1024 ))" ""
boot_row "RSS after ready with the animation, MB" "$(( boot_layered_rss / 1024 ))" ""
boot_row "PSS after ready without the animation, MB" "$(( boot_off_pss / 1024 ))" ""
boot_row "PSS after ready with the animation, MB" "$(( boot_layered_pss / 1024 ))" ""
boot_row "anonymous PSS after ready without the animation, MB" "$(( boot_off_anon / 1024 ))" ""
boot_row "anonymous PSS after ready with the animation, MB" "$(( boot_layered_anon / 1024 ))" ""
boot_row "layered at 1080p: frames/s" "$(awk -v f="$boot_layered_frames" -v m="$boot_layered_ms" 'BEGIN { print f * 1000 / m }')" ""
boot_row "layered at 1080p: thread CPU, % core" "$(core_share "$boot_layered_ticks" "$boot_layered_ms")" ""
boot_row "layered at 1080p: llvmpipe's workers, % core" "$(core_share "$boot_layered_workers" "$boot_layered_ms")" ""
boot_row "plain at 1080p: frames/s" "$(awk -v f="$boot_plain_frames" -v m="$boot_plain_ms" 'BEGIN { print f * 1000 / m }')" ">= 30"
boot_row "plain at 1080p: thread CPU, % core" "$(core_share "$boot_plain_ticks" "$boot_plain_ms")" ""
boot_row "plain at 1080p: llvmpipe's workers, % core" "$(core_share "$boot_plain_workers" "$boot_plain_ms")" ""
