#!/usr/bin/env bash
# left_behind.sh PROGRAM STATUS FOLDER [OUTPUT...]
# Prints to standard error what a program left that the bench saw end (or
# hang) during its start, so that a failure seen once in a test log can be
# read there: how it ended (STATUS as `wait` gave it, or "-" while it still
# runs), the crash report its crash filter wrote into its program folder,
# every thread's backtrace from a core file it left in FOLDER (its working
# folder), and the end of each OUTPUT file it wrote.
# A crash before the crash filter is installed (the toolkit's start, threads
# started before it) leaves no report, only the core file.
[ $# -ge 3 ] || { echo "usage: left_behind.sh PROGRAM STATUS FOLDER [OUTPUT...]" >&2; exit 2; }
program=$1 status=$2 folder=$3
shift 3
{
  if [ "$status" = - ]; then
    echo "${program##*/} still runs"
  elif [ "$status" -gt 128 ]; then
    echo "${program##*/} ended by signal SIG$(kill -l $(( status - 128 )) 2>/dev/null || echo $(( status - 128 ))) (status $status)"
  else
    echo "${program##*/} ended with status $status"
  fi
  report="$(dirname "$program")/_call_stack.log"
  if [ -s "$report" ]; then
    echo "--- its crash report, $report:"
    tr -d '\r' <"$report"
  else
    echo "--- no crash report in $(dirname "$program")"
  fi
  shopt -s nullglob
  # [c]: a pattern, which nullglob drops when no such file is there.
  cores=("$folder"/[c]ore "$folder"/core.[0-9]*)
  if [ ${#cores[@]} -eq 0 ]; then
    echo "--- no core file in $folder (core files: \"$(cat /proc/sys/kernel/core_pattern)\", limit $(ulimit -c))"
  fi
  for core in "${cores[@]}"; do
    echo "--- backtraces from $core:"
    if command -v gdb >/dev/null; then
      gdb -batch -nx -iex 'set debuginfod enabled off' -ex 'info threads' -ex 'thread apply all bt 40' \
        "$program" "$core" 2>&1 | grep -v '^\[New LWP\|^warning: Can.t open file\|^$'
    else
      echo "(gdb is not installed)"
    fi
  done
  for output in "$@"; do
    if [ -s "$output" ]; then
      echo "--- the end of its output, ${output##*/}:"
      tail -n 30 "$output"
    fi
  done
} >&2
