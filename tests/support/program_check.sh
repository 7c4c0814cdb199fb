#!/usr/bin/env bash
# Starts the program the way a user does and checks that it runs its loop and ends
# cleanly: exit code 0, settings written with "InProgress" back at 0.
#   program_check.sh <program> dummy-term | dummy-int | xvfb | second-instance | bad-switch | start-numbers | demo
#     | hangup | term-at-start | bad-settings | special-files | settings-limit | many-values
#     | makegroup-interrupt | makegroup-names | packscr-clash | changedir-missing | no-display | missing-data | message-box
#     | tools-data-folder | quit-at-message-box | unfinished-writes | sample-data-start | speed <data folder>
#     | speed-xvfb <data folder> | idle-xvfb <data folder> <x_click program>
# Exits 77 (skipped) when Xvfb is missing for the xvfb check.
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
# The debugger output of a run (the loading time, the loop's statistics); the terminal
# gets warnings, errors and a few lines.
debuglog=$XDG_DATA_HOME/Corvath/Vesperin3/debug.log

fail() {
  echo "FAIL: $*"
  [ -f "$scratch/log" ] && cat "$scratch/log"
  exit 1
}

# Waits until the program holds its single-instance lock, i.e. Init has run that far: a
# minute at the most, since a busy machine may keep the sanitizers' build from a processor.
wait_started() {
  for _ in $(seq 1 1200); do
    [ -p "$XDG_RUNTIME_DIR/GameNotify" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Until the program started as $1 writes a line matching $2 into "$scratch/log" ($3 names
# the moment for the failure's message).
wait_for_log() {
  for _ in $(seq 1 1200); do
    grep -q "$2" "$scratch/log" && return 0
    kill -0 "$1" 2>/dev/null || fail "the program ended before its $3"
    sleep 0.05
  done
  kill -s KILL "$1"
  fail "no $3"
}
wait_for_first_picture() { wait_for_log "$1" '^Start: first picture after ' "first picture"; }
wait_for_main_menu() { wait_for_log "$1" 'Start: main menu taking input' "main menu"; }

# Runs the program, lets its loop run, sends the signal, checks the end.
run_and_stop() {
  local signal=$1
  # An empty data folder unless one is given: the build folder beside the program holds
  # thousands of files whose scan would only slow the start on a loaded machine.
  local data=${DATA_FOLDER:-$scratch/gamedata}
  mkdir -p "$data"
  "$prog" -changedir="$data" >"$scratch/log" 2>&1 &
  local pid=$!
  wait_started "$pid" || fail "the program did not start"
  if [ "${CHECK_TITLE:-0}" = 1 ] && command -v xwininfo >/dev/null; then
    local found=0
    for _ in $(seq 1 400); do
      if xwininfo -root -tree 2>/dev/null | grep -q '"Vesperin 3"'; then found=1; break; fi
      sleep 0.05
    done
    [ $found = 1 ] || fail "no window titled \"Vesperin 3\""
  fi
  # Set-up and the first present into the window take a while under the sanitizers on a busy machine.
  # Updates start once the loading thread is done, which takes a while on a busy machine.
  for _ in $(seq 1 600); do
    grep -q 'Resource Loading Time' "$debuglog" 2>/dev/null && break
    sleep 0.05
  done
  sleep "${RUN_SECONDS:-1}"
  grep -q 'dword:00000001' <(grep '"InProgress"' "$settings" 2>/dev/null) || fail "InProgress is not 1 while running"
  kill -s "$signal" "$pid"
  wait "$pid"
  local rc=$?
  [ $rc = 0 ] || fail "exit code $rc after SIG$signal"
  grep -q '"InProgress"=dword:00000000' "$settings" || fail "settings not written at the end"
  grep -Eq 'Update Count  = [1-9]' "$debuglog" || fail "the loop did not run"
  # A normal start says what data it found in one line and where its debug log is, and
  # warns of nothing; the debugger output stays in the log.
  grep -q "^Data: [0-9]* files (0 archives) in $data/\$" "$scratch/log" || fail "no summary of the data"
  grep -qx "Debug output: $debuglog" "$scratch/log" || fail "the debug log is not named"
  grep -Eq 'refused|ALSA lib|^\. ' "$scratch/log" && fail "a normal start printed warnings or the file list"
  grep -Eq 'Resource Loading Time|Update Count' "$scratch/log" && fail "the debugger output reached the terminal"
  return 0
}

# Runs the program with the arguments to its end, its output in "$scratch/log"; fails
# unless it ends with the exit code given.
ends_with() {
  local code=$1
  shift
  timeout 20 "$prog" "$@" >"$scratch/log" 2>&1
  local rc=$?
  [ $rc = "$code" ] || fail "$* ended with $rc"
}

# Waits until a window of that title shows while the process runs (at most 30 s).
wait_for_box() {
  for _ in $(seq 1 600); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"$2\"" && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# True once the process catches the signal (bit n-1 of SigCgt), i.e. its handlers exist.
catches() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (0x$mask >> ($2 - 1)) & 1 ))
}

# Starts the program with the given arguments, lets it run briefly and ends it with SIGTERM.
run_briefly() {
  "$prog" "$@" >"$scratch/log" 2>&1 &
  local pid=$!
  wait_started "$pid" || fail "the program did not start"
  sleep 0.3
  kill -s TERM "$pid"
  wait "$pid"
  local rc=$?
  [ $rc = 0 ] || fail "exit code $rc after SIGTERM"
}

# Records with -record, lets the loop run and ends the recording with the signal.
record_and_stop() {
  VESPERIN3_VERBOSE=1 "$prog" -record >"$scratch/log" 2>&1 &
  local pid=$!
  wait_started "$pid" || fail "the recording did not start"
  # Its loop has run once the main menu takes input, however long set-up takes on a busy machine.
  wait_for_main_menu "$pid"
  kill -s "$1" "$pid"
  wait "$pid" || fail "the recording did not end cleanly after SIG$1"
}

# A settings file of n DWORD values, "Value<i>"=i.
settings_of() {
  mkdir -p "$(dirname "$settings")"
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "\"Value%06d\"=dword:%08x\n", i, i }' >"$settings"
}

# A settings file of long text values, exactly the given number of bytes in all.
settings_of_size() {
  mkdir -p "$(dirname "$settings")"
  awk -v size="$1" 'BEGIN {
    pad = sprintf("%1000s", ""); gsub(/ /, "x", pad)
    for (n = 0; size - total > 2000; n++) { line = sprintf("\"T%06d\"=\"%s\"\n", n, pad); printf "%s", line; total += length(line) }
    printf "\"T%06d\"=\"%s\"\n", n, substr(pad pad, 1, size - total - 13) }' >"$settings"
}

# A folder of game data for the tools; the tools write their results into it.
game=$scratch/game
mkdir -p "$game"
png() { echo iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC | base64 -d >"$1"; }

case $mode in
  hangup)
    # A closed terminal ends a recording as cleanly as a quit: settings, demo, lock files.
    export SDL_VIDEODRIVER=dummy
    record_and_stop HUP
    grep -q '"InProgress"=dword:00000000' "$settings" || fail "settings not written after SIGHUP"
    [ -n "$(find "$XDG_DATA_HOME" -name zestraapp.dmo -size +0)" ] || fail "the recording was lost"
    [ ! -e "$XDG_RUNTIME_DIR/GameNotify" ] || fail "the single-instance pipe was left"
    ;;
  term-at-start)
    # SIGTERM as soon as the program can catch it, and at a few later moments of start-up.
    export SDL_VIDEODRIVER=dummy
    for delay in 0 0.05 0.2; do
      rm -f "$settings"
      "$prog" >"$scratch/log" 2>&1 &
      pid=$!
      for _ in $(seq 1 4000); do catches "$pid" 1 && catches "$pid" 15 && break; sleep 0.005; done
      catches "$pid" 1 && catches "$pid" 15 || fail "SIGHUP and SIGTERM are not caught at start"
      sleep "$delay"
      kill -s TERM "$pid"
      timeout 30 tail --pid="$pid" -f /dev/null
      wait "$pid"
      rc=$?
      [ $rc = 0 ] || fail "exit code $rc after SIGTERM $delay s into start-up"
      grep -q '"InProgress"=dword:00000000' "$settings" || fail "settings not written after SIGTERM $delay s into start-up"
    done
    ;;
  bad-settings)
    # Stored values out of every range: a muted player stays muted, nothing overflows.
    export SDL_VIDEODRIVER=dummy
    mkdir -p "$(dirname "$settings")"
    printf '"Muted"=dword:7fffffff\n"MusicVolume"=dword:7fffffff\n"SfxVolume"=dword:80000000\n"PreferredX"=dword:7fffffff\n"PreferredY"=dword:80000000\n' >"$settings"
    run_briefly
    for expect in '"Muted"=dword:00000001' '"MusicVolume"=dword:00000064' '"SfxVolume"=dword:00000000' '"InProgress"=dword:00000000'; do
      grep -q "$expect" "$settings" || fail "settings lack $expect: $(cat "$settings")"
    done
    ;;
  settings-limit)
    # A file near the store's limit that one more value would push past it, and a file
    # past it: neither is replaced by what the program writes.
    export SDL_VIDEODRIVER=dummy
    for size in $(( (4 << 20) - 10 )) $(( (4 << 20) + 1000 )); do
      settings_of_size "$size"
      [ "$(stat -c %s "$settings")" = "$size" ] || fail "the settings file is not $size bytes"
      cp "$settings" "$scratch/before"
      run_briefly
      cmp -s "$settings" "$scratch/before" || fail "a settings file of $size bytes was rewritten"
    done
    grep -q 'File refused, larger than' "$scratch/log" || fail "no word about the settings file that is too large"
    ;;
  many-values)
    # Forty thousand values load and save in moments (reading them in quadratic time took
    # minutes here, past the check's time limit), and all of them are kept.
    export SDL_VIDEODRIVER=dummy
    settings_of 40000
    run_briefly
    [ "$(grep -c '^"Value' "$settings")" = 40000 ] || fail "values were lost"
    grep -q '"InProgress"=dword:00000000' "$settings" || fail "settings not written at the end"
    ;;
  special-files)
    # Named pipes and devices where files are expected: refused by name, never a hang.
    export SDL_VIDEODRIVER=dummy
    cd "$game" || fail "no game folder"
    mkdir -p screen cache
    mkfifo screen/x.png screen/y.txt group.cfg cache/sndlist.dat "$scratch/demo.dmo"
    timeout 20 "$prog" -changedir="$game" -packscr >"$scratch/log" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "-packscr with pipes ended with $rc"
    grep -q 'y.txt' "$scratch/log" || fail "-packscr did not name the pipe"
    timeout 20 "$prog" -changedir="$game" -makegroup >"$scratch/log" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "-makegroup with a piped group.cfg ended with $rc"
    grep -q 'group.cfg' "$scratch/log" || fail "-makegroup did not name group.cfg"
    for demo in "$scratch/demo.dmo" /dev/zero; do
      timeout 20 "$prog" -changedir="$game" -play -demofile="$demo" >"$scratch/log" 2>&1
      rc=$?
      [ $rc = 1 ] || fail "-demofile=$demo ended with $rc"
      grep -q "Demo file can not be read: $demo" "$scratch/log" || fail "no word naming -demofile=$demo"
    done
    rm -f screen/x.png screen/y.txt group.cfg
    rm -f "$XDG_RUNTIME_DIR"/* # a fatal end leaves the single-instance files
    run_briefly -changedir="$game"
    grep -q 'sndlist.dat' "$scratch/log" || fail "the piped sound cache was not named"
    ;;
  makegroup-interrupt)
    # A signal while the archive is written removes the temporary archive; the old one stays.
    cd "$game" || fail "no game folder"
    mkdir -p data
    for i in 1 2 3 4 5 6 7 8; do truncate -s 64M "data/big$i.bin"; done
    echo 'data\*.bin' >group.cfg
    echo old >newgrp.grp
    "$prog" -changedir="$game" -makegroup >"$scratch/log" 2>&1 &
    pid=$!
    seen=0
    for _ in $(seq 1 2000); do
      if compgen -G 'newgrp.grp.tmp*' >/dev/null; then seen=1; break; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.005
    done
    [ $seen = 1 ] || fail "the temporary archive was never seen"
    kill -s TERM "$pid"
    wait "$pid"
    rc=$?
    [ $rc != 0 ] || fail "the interrupted tool ended with exit code 0"
    compgen -G 'newgrp.grp.tmp*' >/dev/null && fail "temporary archive left: $(ls)"
    [ "$(cat newgrp.grp)" = old ] || fail "the old archive was replaced"
    ;;
  makegroup-names)
    # Two names without a Windows-1252 form would become the same member.
    cd "$game" || fail "no game folder"
    mkdir -p text
    echo one >$'text/\xd0\xb4\xd0\xb0.txt'
    echo two >$'text/\xd0\xbd\xd0\xb5.txt'
    echo ok >text/plain.txt
    echo 'text\*.txt' >group.cfg
    echo old >newgrp.grp
    "$prog" -changedir="$game" -makegroup >"$scratch/log" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "-makegroup with names it cannot store ended with $rc"
    grep -q $'\xd0\xb4\xd0\xb0.txt has a name that can not be stored' "$scratch/log" || fail "the first name was not reported"
    grep -q $'\xd0\xbd\xd0\xb5.txt has a name that can not be stored' "$scratch/log" || fail "the second name was not reported"
    [ "$(cat newgrp.grp)" = old ] || fail "the old archive was replaced"
    ;;
  packscr-clash)
    # a.png, a.jpg and A.PNG all become SCREEN_PACKED\A.JPG: each clash is named.
    export SDL_VIDEODRIVER=dummy
    cd "$game" || fail "no game folder"
    mkdir -p screen
    png screen/a.png
    png screen/A.PNG
    echo jpeg >screen/a.jpg
    png screen/b.png
    "$prog" -changedir="$game" -packscr >"$scratch/log" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "-packscr with clashing names ended with $rc"
    [ "$(grep -c 'both become SCREEN_PACKED\\A.JPG' "$scratch/log")" = 2 ] || fail "not every clash was reported"
    for name in a.png a.jpg A.PNG; do
      grep 'both become' "$scratch/log" | grep -q "screen/$name" || fail "screen/$name is not named in a clash"
    done
    grep -q 'B.JPG' "$scratch/log" && fail "a name without a clash was reported"
    [ -f SCREEN_PACKED/B.JPG ] || fail "the other screens were not packed"
    ;;
  changedir-missing)
    export SDL_VIDEODRIVER=dummy
    echo file >"$scratch/afile"
    for folder in "$scratch/missing" "$scratch/afile"; do
      timeout 20 "$prog" -changedir="$folder" >"$scratch/log" 2>&1
      rc=$?
      [ $rc = 1 ] || fail "-changedir=$folder ended with $rc"
      grep -q "Data folder not found: $folder" "$scratch/log" || fail "no word naming $folder"
    done
    [ ! -e "$settings" ] || fail "settings were touched"
    ;;
  tools-data-folder)
    # Started elsewhere with -changedir, the tools write into the data folder, each with
    # one line naming what it wrote, and nothing into the current folder.
    export SDL_VIDEODRIVER=dummy
    mkdir -p "$game/screen" "$scratch/elsewhere"
    png "$game/screen/a.png"
    echo 'screen\*.png' >"$game/group.cfg"
    cd "$scratch/elsewhere" || fail "no working folder"
    for tool in -makegroup -packscr -symmap; do
      timeout 20 "$prog" -changedir="$game" $tool >"$scratch/log" 2>&1 || fail "$tool failed"
    done
    [ -f "$game/newgrp.grp" ] || fail "-makegroup did not write into the data folder"
    [ -f "$game/SCREEN_PACKED/A.JPG" ] || fail "-packscr did not write into the data folder"
    [ -f "$game/chars.txt" ] || fail "-symmap did not write into the data folder"
    grep -qx "Wrote $game/chars.txt" "$scratch/log" || fail "-symmap did not say what it wrote"
    [ -z "$(ls -A)" ] || fail "the tools wrote into the current folder: $(ls -A)"
    ;;
  message-box)
    exec "$(dirname "$0")/xvfb.sh" "$0" "$prog" message-box-inner
    ;;
  message-box-inner)
    # A fatal error under X shows its message box (SDL's boxes need the X core fonts
    # tools/install-deps.sh installs), instead of reaching standard error alone.
    unset SDL_VIDEODRIVER
    "$prog" -bogus >"$scratch/log" 2>&1 &
    pid=$!
    wait_for_box "$pid" "FATAL ERROR"
    shown=$?
    # The box waits for a click; the toolkit may show it from a process of its own, which
    # would outlive the program.
    kill -s KILL "$pid" $(cat /proc/"$pid"/task/*/children 2>/dev/null) 2>/dev/null
    wait "$pid" 2>/dev/null
    [ $shown = 0 ] || fail "no message box was shown"
    ;;
  quit-at-message-box)
    exec "$(dirname "$0")/xvfb.sh" "$0" "$prog" quit-at-message-box-inner
    ;;
  quit-at-message-box-inner)
    # The settings cannot be saved (one more value would pass the store's limit): the box
    # saying so waits for its OK, and SIGTERM meanwhile ends the program promptly, box
    # and all, with the files as they were.
    unset SDL_VIDEODRIVER
    export SDL_RENDER_DRIVER=software
    settings_of_size $(( (4 << 20) - 10 ))
    cp "$settings" "$scratch/before"
    mkdir -p "$scratch/gamedata"
    "$prog" -changedir="$scratch/gamedata" >"$scratch/log" 2>&1 &
    pid=$!
    wait_for_box "$pid" "Not saved" || { kill -s KILL "$pid" 2>/dev/null; fail "no message box was shown"; }
    kill -s TERM "$pid"
    ended=0
    for _ in $(seq 1 40); do
      if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
      sleep 0.05
    done
    [ $ended = 1 ] || { kill -s KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fail "the program still ran 2 s after SIGTERM"; }
    wait "$pid" 2>/dev/null
    sleep 0.2
    xwininfo -root -tree 2>/dev/null | grep -q '"Not saved"' && fail "the message box outlived the program"
    cmp -s "$settings" "$scratch/before" || fail "the settings file was changed"
    compgen -G "$settings.tmp*" >/dev/null && fail "a temporary file was left: $(ls "$(dirname "$settings")")"
    ;;
  unfinished-writes)
    # Temporary files that killed writes left in the players' folder go at the start;
    # a running writer's, other names alike and a link of that name stay.
    export SDL_VIDEODRIVER=dummy
    players=$XDG_DATA_HOME/Corvath/Vesperin3
    mkdir -p "$players"
    dead=99999999 # above any process id the system hands out
    echo outside >"$scratch/outside"
    for name in "Ann.xml.tmp${dead}_0123456789abcdef" "game.ini.tmp${dead}_fedcba9876543210"; do
      echo half >"$players/$name"
    done
    for name in Ann.xml "Ann.xml.tmp$$_0123456789abcdef" "Ann.xml.tmp${dead}_0123456789ABCDEF" \
                "Ann.xml.tmp${dead}_0123" "Ann.xml.tmp${dead}" Ann.xml.tmp "Ann.xml.rejected1" notes.txt; do
      echo keep >"$players/$name"
    done
    ln -s "$scratch/outside" "$players/Bob.xml.tmp${dead}_00000000000000aa"
    (cd "$players" && ls -A | sort) >"$scratch/before"
    mkdir -p "$scratch/gamedata"
    run_briefly -changedir="$scratch/gamedata"
    # The run's debug log is the one file the start adds there.
    (cd "$players" && ls -A | grep -vx debug.log | sort) >"$scratch/after"
    grep -v -e "^Ann.xml.tmp${dead}_0123456789abcdef\$" -e "^game.ini.tmp${dead}_fedcba9876543210\$" "$scratch/before" \
      | diff - "$scratch/after" >"$scratch/diff" || fail "not exactly the unfinished writes were removed: $(cat "$scratch/diff")"
    [ "$(cat "$scratch/outside")" = outside ] || fail "the linked file was changed"
    ;;
  no-display)
    # Without a display tools/run.sh stops at once and says how to run anyway; the program
    # started by hand says that it draws off screen. (SDL's off-screen driver keeps a few
    # allocations until exit.)
    unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    timeout 20 "$(dirname "$0")/../../tools/run.sh" >"$scratch/log" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "tools/run.sh without a display ended with $rc"
    grep -q 'No display found' "$scratch/log" || fail "tools/run.sh did not say that no display was found"
    grep -q 'SDL_VIDEODRIVER=dummy tools/run.sh' "$scratch/log" || fail "tools/run.sh did not say how to run anyway"
    mkdir -p "$scratch/gamedata"
    run_briefly -changedir="$scratch/gamedata"
    grep -q 'No display found: the window is drawn off screen' "$scratch/log" || fail "the program said nothing"
    ;;
  bad-switch)
    SDL_VIDEODRIVER=dummy "$prog" -bogus >"$scratch/log" 2>&1
    rc=$?
    [ $rc != 0 ] || fail "an unknown switch ended with exit code 0"
    grep -q 'Invalid command line parameter: -bogus' "$scratch/log" || fail "no message for the unknown switch"
    ;;
  start-numbers)
    # "-screen" alone lists the start numbers; one of no scene is refused with the list,
    # as a bad switch is, before the data is looked at (the folder given does not exist).
    export SDL_VIDEODRIVER=dummy
    ends_with 0 -changedir="$scratch/missing" -screen
    grep -q '^  105 Screen_05   1051 Screen_05P1' "$scratch/log" || fail "-screen did not list the start numbers"
    ends_with 1 -changedir="$scratch/missing" -screen25
    grep -qx 'Invalid command line parameter: -screen25 (no start number)' "$scratch/log" || fail "no refusal of -screen25"
    grep -q '1221 Screen_22P1$' "$scratch/log" || fail "the refusal did not list the start numbers"
    grep -q 'Data folder not found' "$scratch/log" && fail "the data folder was looked at"
    [ ! -e "$settings" ] || fail "settings were touched"
    ;;
  dummy-term) SDL_VIDEODRIVER=dummy run_and_stop TERM ;;
  speed)
    # Figures of the start and of a still main menu on the sample data, printed with their
    # goals (they hold for an optimised build; the sanitizers' builds only show them).
    data=${3:?the data folder}
    SDL_VIDEODRIVER=dummy VESPERIN3_VERBOSE=1 "$prog" -changedir="$data" >"$scratch/log" 2>&1 &
    pid=$!
    wait_for_main_menu "$pid"
    grep '^Start: ' "$scratch/log"
    first=$(sed -n 's/^Start: first picture after \([0-9]*\) ms.*/\1/p' "$scratch/log")
    ready=$(sed -n 's/^Start: main menu taking input (\([0-9]*\) ms [^)]*) after \([0-9]*\) ms.*/\2 \1/p' "$scratch/log")
    echo "first picture: ${first} ms after the start (goal: within 500 ms)"
    echo "main menu taking input: $(( ${ready% *} - ${ready#* } )) ms besides the logos' and the fade's own ${ready#* } ms (goal: within 1500 ms)"
    ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    sleep 1
    before=$(ticks "$pid")
    sleep 3
    after=$(ticks "$pid")
    echo "a still main menu: $(( (after - before) * 100 / $(getconf CLK_TCK) / 3 )) % of a core over 3 s (goal: under 5 %)"
    kill -s TERM "$pid"
    wait "$pid"
    rc=$?
    [ $rc = 0 ] || fail "exit code $rc after SIGTERM"
    grep -Eq 'Avg FPS' "$scratch/log" && grep -E 'Update Count|Draw Count|Avg FPS' "$scratch/log"
    ;;
  speed-xvfb)
    exec "$(dirname "$0")/xvfb.sh" "$0" "$prog" speed-xvfb-inner "${3:?the data folder}"
    ;;
  speed-xvfb-inner)
    # The first picture under an X server (Mesa's OpenGL, no window manager) on the sample
    # data: a start without a stored 3D verdict, then three with the one it stored, their
    # median beside the goal with the machine's load; every start takes the same display road.
    data=$3
    unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
    times=()
    for run in 0 1 2 3; do
      VESPERIN3_VERBOSE=1 "$prog" -changedir="$data" >"$scratch/log" 2>&1 &
      pid=$!
      # The first start runs to its main menu, whatever it stores on the way; the others
      # are done with at their first picture, not kept through the logos.
      if [ $run = 0 ]; then
        wait_for_main_menu "$pid"
      else
        wait_for_first_picture "$pid"
      fi
      kill -s TERM "$pid"
      wait "$pid"
      rc=$?
      [ $rc = 0 ] || fail "exit code $rc after SIGTERM"
      line=$(grep '^Start: first picture after ' "$scratch/log")
      first=$(echo "$line" | sed -n 's/^Start: first picture after \([0-9]*\) ms.*/\1/p')
      waited=$(echo "$line" | sed -n 's/.*(\([0-9]*\) ms of it waiting for a processor).*/\1/p')
      if [ $run = 0 ]; then
        grep '^Start: ' "$scratch/log" | grep -v 'main menu'
        echo "first picture without a stored 3D verdict: ${first} ms after the start, ${waited} ms of it waiting for a processor"
      else
        times+=("$first")
        echo "first picture with the stored 3D verdict: ${first} ms after the start, ${waited} ms of it waiting for a processor"
      fi
      road=$(grep -c '^D3D draw surface' "$scratch/log")
      [ -z "${firstRoad:-}" ] && firstRoad=$road
      [ "$road" = "$firstRoad" ] || fail "the stored verdict changed the display road"
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
    echo "first picture: median ${median} ms of three starts with the stored verdict (goal: within 500 ms), load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
    ;;
  idle-xvfb)
    exec "$(dirname "$0")/xvfb.sh" "$0" "$prog" idle-xvfb-inner "${3:?the data folder}" "${4:?the x_click program}"
    ;;
  idle-xvfb-inner)
    # The program's share of a core, read from outside over 5 s, on a still main menu, in
    # the first location and in a search: a player's game entered with "-screen<number>"
    # and a press on Play, in a window (where the window's points are the game's).
    # The share is the processor time the program's threads ran over the wall time, from
    # the kernel's accounts, which also give the time they were ready but waited for a
    # processor. The goal of 5 % is the benchmark's figure (bench_game_speed's
    # BM_StillScreens, on the game's own clock); measured from outside, the same work costs
    # more of a core while others' work shares the caches and cores, so the check fails on
    # what no sharing explains: twice the goal where processors were to spare, or a quarter
    # of a core whatever the machine does. Between the two on a busy machine (the threads
    # waited a tenth of the time, or more threads were ready to run than there are
    # processors) it says the machine is too busy to judge, and is skipped.
    data=$3 click=$4
    unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
    appdata=$XDG_DATA_HOME/Corvath/Vesperin3
    mkdir -p "$appdata"
    printf '[Game]\r\nPlayerName=Idle\r\n' >"$appdata/game.ini"
    printf '[Game]\r\nWindowed=1\r\n' >"$appdata/Idle.ini"
    # Nanoseconds run and waited for a processor, summed over the program's threads.
    runs() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ran += $1; waited += $2} END {printf "%.0f %.0f\n", ran, waited}'; }
    now() { date +%s%N; }
    goal=50 fault=100 burning=250 waits=100 # per mille of a core, and of the time waited
    cores=$(getconf _NPROCESSORS_ONLN) # the machine's, whatever this process may use
    # The threads ready to run on the machine, besides the one reading, in tenths: sampled
    # every half second over 5 s, their mean.
    watch_runnable() {
      local sum=0 k
      for k in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.5
        sum=$(( sum + $(cut -d' ' -f4 /proc/loadavg | cut -d/ -f1) - 1 ))
      done
      echo "$sum"
    }
    status=0 skipped=0
    for screen in "the main menu::" "the first location:101:7" "a search:1021:10"; do
      what=${screen%%:*} number=${screen#*:} state=${screen##*:}
      number=${number%%:*}
      printf '<GameApp version="30" state="7" m_iDifficulty="1" />' >"$appdata/Idle.xml"
      VESPERIN3_VERBOSE=1 "$prog" -changedir="$data" ${number:+-screen$number} >"$scratch/log" 2>&1 &
      pid=$!
      # The logos after the first give way to presses, as a player skips them: pressed in
      # a corner the main menu leaves empty until the menu takes input.
      wait_for_first_picture "$pid"
      for _ in $(seq 1 100); do
        grep -q 'Start: main menu taking input' "$scratch/log" && break
        "$click" "Vesperin 3" 8 8 >/dev/null 2>&1 || sleep 0.2
      done
      wait_for_main_menu "$pid"
      if [ -n "$number" ]; then
        # Play, in the middle of its button; the fade out, the scene's entry and fade in.
        "$click" "Vesperin 3" 512 330 || { kill -s KILL "$pid"; fail "no press on Play"; }
        # Entered once its autosave says so.
        for _ in $(seq 1 400); do
          grep -q "state=\"$state\"" "$appdata/Idle.xml" && grep -q '<Cursor' "$appdata/Idle.xml" && break
          sleep 0.05
        done
        grep -q "state=\"$state\"" "$appdata/Idle.xml" || { kill -s KILL "$pid"; fail "$what not entered"; }
      fi
      sleep 2 # what was moving settles
      read -r ran0 waited0 <<<"$(runs "$pid")"
      start=$(now)
      runnable=$(watch_runnable)
      read -r ran1 waited1 <<<"$(runs "$pid")"
      span=$(( $(now) - start ))
      share=$(( (ran1 - ran0) * 1000 / span )) waited=$(( (waited1 - waited0) * 1000 / span ))
      echo "idle, $what $((share / 10)).$((share % 10)) % of a core over 5 s (goal: at most 5 %);" \
        "its threads waited for a processor $((waited / 10)).$((waited % 10)) % of the time, and" \
        "$((runnable / 10)).$((runnable % 10)) threads were ready to run on $cores processors"
      # IDLE_GOALS=print: the figures only (a sanitizers' build).
      [ "${IDLE_GOALS:-check}" = print ] && share=0
      busy=0
      { [ "$waited" -ge "$waits" ] || [ "$runnable" -ge $(( cores * 10 )) ]; } && busy=1
      if [ "$share" -gt "$burning" ] || { [ "$share" -gt "$fault" ] && [ "$busy" = 0 ]; }; then
        echo "  FAULT: $what burns a processor while nothing moves"
        status=1
      elif [ "$share" -gt "$fault" ]; then
        echo "  the machine is too busy to judge $what: twice its goal, but others' work took the processors"
        skipped=1
      elif [ "$share" -gt "$goal" ]; then
        echo "  over its goal, as a machine shared with others' work makes it (not a fault)"
      fi
      kill -s TERM "$pid"
      wait "$pid"
      rc=$?
      [ $rc = 0 ] || fail "exit code $rc after SIGTERM"
    done
    [ "$status" = 0 ] && [ "$skipped" = 1 ] && exit 77
    exit $status
    ;;
  missing-data)
    # On an empty data folder the texts' workbook is missing, and the report says so at the end.
    export VESPERIN_MISSING_DATA=$scratch/missing.txt
    SDL_VIDEODRIVER=dummy run_and_stop TERM
    grep -qx 'file loc.xml' "$scratch/missing.txt" || fail "the report does not list loc.xml: $(cat "$scratch/missing.txt" 2>&1)"
    ;;
  dummy-int) SDL_VIDEODRIVER=dummy run_and_stop INT ;;
  sample-data-start)
    # The sample data the build makes: a start and a few seconds in the main menu say at
    # most 15 lines (docs/running.md promises it); the log holds the rest.
    DATA_FOLDER=$(dirname "$prog")/sample-data RUN_SECONDS=2 SDL_VIDEODRIVER=dummy run_and_stop TERM
    lines=$(wc -l <"$scratch/log")
    [ "$lines" -le 15 ] || fail "a start on the sample data printed $lines lines"
    grep -q 'Resource Loading Time' "$debuglog" || fail "the log lacks the loading time"
    # The count the README and docs/running.md give is the one the program prints.
    count=$(sed -n 's/^Data: \([0-9]*\) files.*/\1/p' "$scratch/log")
    [ -n "$count" ] || fail "a start on the sample data printed no data count"
    docs=$(dirname "$0")/../..
    grep -q "^    Data: $count files (0 archives)" "$docs/README.md" ||
      fail "README.md does not give the $count files the program found"
    grouped=$(echo "$count" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
    grep -q "the sample data, $grouped files" "$docs/docs/running.md" ||
      fail "docs/running.md does not give the $count files the program found"
    ;;
  xvfb)
    exec "$(dirname "$0")/xvfb.sh" "$0" "$prog" xvfb-inner
    ;;
  xvfb-inner)
    unset SDL_VIDEODRIVER
    # No GPU here: an OpenGL renderer would start a software rasteriser, slowly under the sanitizers.
    export SDL_RENDER_DRIVER=software
    CHECK_TITLE=1 run_and_stop TERM
    ;;
  second-instance)
    # Another data folder, as another checkout would have: the second start says which
    # copy runs and that it came to the front, and ends with exit code 0.
    export SDL_VIDEODRIVER=dummy
    mkdir -p "$scratch/gamedata" "$scratch/other"
    "$prog" -changedir="$scratch/gamedata" >"$scratch/log" 2>&1 &
    first=$!
    wait_started "$first" || fail "the first instance did not start"
    timeout 20 "$prog" -changedir="$scratch/other" >"$scratch/log2" 2>&1
    rc=$?
    [ $rc = 0 ] || fail "the second instance ended with $rc"
    kill -0 "$first" 2>/dev/null || fail "the first instance ended"
    grep -qF "Vesperin 3 is already running for this user (process $first, data folder $scratch/gamedata/). It was brought to the front; this start ends." "$scratch/log2" \
      || fail "the second start did not say which copy runs: $(cat "$scratch/log2")"
    kill -s TERM "$first"
    wait "$first" || fail "the first instance did not end cleanly"
    ;;
  demo)
    # A session recorded with -record plays back with -play to the same end, by itself.
    export SDL_VIDEODRIVER=dummy
    record_and_stop TERM
    demo=$(find "$XDG_DATA_HOME" -name zestraapp.dmo)
    [ -n "$demo" ] || fail "no demo file written"
    recorded=$(grep -E 'Update Count  = [1-9]' "$debuglog") || fail "the recording did not run its loop"
    # The playback waits for its own set-up and loading as the recording did: on a busy
    # machine that takes a while.
    timeout 120 "$prog" -play >"$scratch/log" 2>&1 || fail "the playback did not end by itself"
    played=$(grep -E 'Update Count  = ' "$debuglog")
    [ "$played" = "$recorded" ] || fail "the playback ended at '$played', the recording at '$recorded'"
    rm -f "$demo"
    timeout 120 "$prog" -play >"$scratch/log" 2>&1 && fail "a missing demo file ended with exit code 0"
    grep -q 'Demo file not found: ' "$scratch/log" || fail "no message for the missing demo file"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "ok"
