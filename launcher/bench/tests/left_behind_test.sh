#!/usr/bin/env bash
# left_behind_test.sh CRASHME CRASH_HELPER
# What left_behind.sh tells of a program that crashed on a thread with its
# crash filter installed (the filter's report, which names the crashing
# function), of one that crashed before any filter (every thread's backtrace
# from its core file) and of one that still runs.
set -uo pipefail
crashme=$1 helper=$2
left_behind="$(dirname "$0")/../left_behind.sh"
work=$(mktemp -d /tmp/hlv-left-behind-XXXXXX)
sleeper=
trap 'kill $sleeper 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/cwd" "$work/cores"
# crashme reports into the folder it is given, which here is its own, as
# the program's filter does.
cp "$helper" "$work/program/"
ln -s "$crashme" "$work/program/crashme"
crashme="$work/program/crashme"

failed=0
expect() {  # case, text that must be told, what was told
  grep -qF -- "$2" <<<"$3" || { echo "$1: \"$2\" not told in:"; echo "$3"; failed=1; }
}

# No display: the filter's box would wait for a click.
(cd "$work/cwd" && exec env -u DISPLAY "$crashme" segv-thread "$work/program") 2>/dev/null
told=$("$left_behind" "$crashme" $? "$work/cwd" 2>&1 >/dev/null)
expect "filter" "crashme ended by signal SIGSEGV (status 139)" "$told"
expect "filter" "Call Stack:" "$told"
expect "filter" "CrashMe::WriteThroughNull" "$told"
expect "filter" "--- no core file in $work/cwd" "$told"

# A process without the filter, killed by SIGSEGV while it sleeps.
pattern=$(cat /proc/sys/kernel/core_pattern)
if [[ $pattern == */* || $pattern == \|* ]]; then
  echo "core files do not land in the working folder here (\"$pattern\"): the core case is not run"
else
  (cd "$work/cores" && ulimit -c unlimited && exec sleep 60) &
  sleeper=$!
  sleep 0.2
  kill -SEGV $sleeper
  wait $sleeper
  status=$?
  sleeper=
  echo "x" >"$work/output"
  told=$("$left_behind" "$(command -v sleep)" $status "$work/cores" "$work/output" 2>&1 >/dev/null)
  expect "core" "sleep ended by signal SIGSEGV (status 139)" "$told"
  expect "core" "--- no crash report in" "$told"
  expect "core" "--- backtraces from $work/cores/core" "$told"
  expect "core" "Thread 1 (" "$told"
  expect "core" "#0 " "$told"
  expect "core" "--- the end of its output, output:" "$told"
fi

told=$("$left_behind" "$crashme" - "$work/cwd" 2>&1 >/dev/null)
expect "running" "crashme still runs" "$told"

[ $failed = 0 ] && echo "all told"
exit $failed
