# CPU figures of a running process and a clean copy of the program, for the bench scripts
# (sourced, not run). cpu_percent uses the measuring window `window` (seconds) of the script
# that sources it.

# CPU time (ns) of all threads of a process so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

# Percent of one core that process $1 uses over the measuring window.
cpu_percent() {
  local before after
  before=$(cpu_ns "$1")
  sleep "$window"
  after=$(cpu_ns "$1")
  awk -v d=$((after - before)) -v s="$window" 'BEGIN { printf "%.2f", 100 * d / 1e9 / s }'
}

# The median of the numbers given as arguments, signed with two decimals. Paired rounds of a
# figure differ by more than the figure itself while the machine does other work: the median
# of their differences is the one to quote.
median() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                              printf "%+.2f\n", m }'
}

# A copy of the built program folder $1 at $2 without what a run of the player writes beside it:
# ./run.sh leaves its settings there, and they name the build's own skin by its full path.
program_copy() {
  cp -r "$1" "$2"
  rm -f "$2"/config.ini "$2"/default.m3u "$2"/character.ini "$2"/temp.dat "$2"/mvwin.dat \
    "$2"/version.txt
}
