#!/usr/bin/env bash
# Starts the program the way a user does and checks that it runs its loop and ends
# cleanly: exit code 0, settings written with "InProgress" back at 0.
#   program_check.sh <program> dummy-term | dummy-int | xvfb | second-instance | bad-switch | demo
# Exits 77 (skipped) when xvfb-run is missing for the xvfb check.
set -u
set -m # background jobs keep SIGINT, as in a terminal
prog=$1
mode=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset VESPERIN3_QUIET
settings=$XDG_CONFIG_HOME/Brightfold/ZestraAppFramework/Vesperin3_QV/values.reg

fail() {
  echo "FAIL: $*"
  [ -f "$scratch/log" ] && cat "$scratch/log"
  exit 1
}

# Waits until the program holds its single-instance lock, i.e. Init has run that far.
wait_started() {
  for _ in $(seq 1 100); do
    [ -p "$XDG_RUNTIME_DIR/GameNotify" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Runs the program, lets its loop run, sends the signal, checks the end.
run_and_stop() {
  local signal=$1
  "$prog" >"$scratch/log" 2>&1 &
  local pid=$!
  wait_started "$pid" || fail "the program did not start"
  if [ "${CHECK_TITLE:-0}" = 1 ] && command -v xwininfo >/dev/null; then
    local found=0
    for _ in $(seq 1 100); do
      if xwininfo -root -tree 2>/dev/null | grep -q '"Vesperin 3"'; then found=1; break; fi
      sleep 0.05
    done
    [ $found = 1 ] || fail "no window titled \"Vesperin 3\""
  fi
  # The first present into a real window sets up the X side of the renderer (slow under the sanitizers).
  sleep "${RUN_SECONDS:-1}"
  grep -q 'dword:00000001' <(grep '"InProgress"' "$settings" 2>/dev/null) || fail "InProgress is not 1 while running"
  kill -s "$signal" "$pid"
  wait "$pid"
  local rc=$?
  [ $rc = 0 ] || fail "exit code $rc after SIG$signal"
  grep -q '"InProgress"=dword:00000000' "$settings" || fail "settings not written at the end"
  grep -Eq 'Update Count  = [1-9]' "$scratch/log" || fail "the loop did not run"
}

case $mode in
  bad-switch)
    SDL_VIDEODRIVER=dummy "$prog" -bogus >"$scratch/log" 2>&1
    rc=$?
    [ $rc != 0 ] || fail "an unknown switch ended with exit code 0"
    grep -q 'Invalid command line parameter: -bogus' "$scratch/log" || fail "no message for the unknown switch"
    ;;
  dummy-term) SDL_VIDEODRIVER=dummy run_and_stop TERM ;;
  dummy-int) SDL_VIDEODRIVER=dummy run_and_stop INT ;;
  xvfb)
    command -v xvfb-run >/dev/null || { echo "xvfb-run not installed"; exit 77; }
    exec xvfb-run -a "$0" "$prog" xvfb-inner
    ;;
  xvfb-inner)
    unset SDL_VIDEODRIVER
    # No GPU here: an OpenGL renderer would start a software rasteriser, slowly under the sanitizers.
    export SDL_RENDER_DRIVER=software
    CHECK_TITLE=1 RUN_SECONDS=3 run_and_stop TERM
    ;;
  second-instance)
    export SDL_VIDEODRIVER=dummy
    "$prog" >"$scratch/log" 2>&1 &
    first=$!
    wait_started "$first" || fail "the first instance did not start"
    timeout 20 "$prog" >"$scratch/log2" 2>&1
    rc=$?
    [ $rc = 0 ] || fail "the second instance ended with $rc"
    kill -0 "$first" 2>/dev/null || fail "the first instance ended"
    kill -s TERM "$first"
    wait "$first" || fail "the first instance did not end cleanly"
    ;;
  demo)
    # A session recorded with -record plays back with -play to the same end, by itself.
    export SDL_VIDEODRIVER=dummy
    "$prog" -record >"$scratch/log" 2>&1 &
    pid=$!
    wait_started "$pid" || fail "the recording did not start"
    sleep 1
    kill -s TERM "$pid"
    wait "$pid" || fail "the recording did not end cleanly"
    demo=$(find "$XDG_DATA_HOME" -name zestraapp.dmo)
    [ -n "$demo" ] || fail "no demo file written"
    recorded=$(grep -E 'Update Count  = [1-9]' "$scratch/log") || fail "the recording did not run its loop"
    timeout 30 "$prog" -play >"$scratch/log" 2>&1 || fail "the playback did not end by itself"
    played=$(grep -E 'Update Count  = ' "$scratch/log")
    [ "$played" = "$recorded" ] || fail "the playback ended at '$played', the recording at '$recorded'"
    rm -f "$demo"
    timeout 30 "$prog" -play >"$scratch/log" 2>&1 && fail "a missing demo file ended with exit code 0"
    grep -q 'Demo file not found: ' "$scratch/log" || fail "no message for the missing demo file"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "ok"
