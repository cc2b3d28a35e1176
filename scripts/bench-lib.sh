# Helpers for the hand-run shell benchmarks; sourced, not run.

median_ms() {  # median_ms RUNS COMMAND...: median wall time in ms; a failing run stops it all
  local runs=$1; shift
  local times=() log
  log=$(mktemp)
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    if ! "$@" >/dev/null 2>"$log"; then
      # A failed run is fast and proves nothing: no time for it, and the caller stops.
      echo "failed, so not timed: $*" >&2
      tail -n 5 "$log" >&2
      rm -f "$log"
      return 1
    fi
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  rm -f "$log"
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}
