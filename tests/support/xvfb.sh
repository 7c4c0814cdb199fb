#!/usr/bin/env bash
# Runs a command under an X server of its own: Xvfb picks a free display number itself
# (-displayfd), so tests running side by side never share or race for one, as they may
# with "xvfb-run -a"; the server outlives its last client (-noreset), so a test may close
# its connection and open another. Exits 77 (skipped) when Xvfb is missing.
#   xvfb.sh <command> [arguments...]
set -u
command -v Xvfb >/dev/null || { echo "Xvfb not installed"; exit 77; }
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number"' EXIT
for _ in $(seq 1 400); do
  grep -q . "$number" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.025
done
display=$(head -n 1 "$number")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$display "$@"
exit $?
