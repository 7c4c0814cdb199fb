#!/usr/bin/env bash
# Builds the release program and starts it; arguments go to the program. The game runs
# on the sample data made from data/manifests (made anew when missing or older than the
# manifests or the generator), unless the arguments name a folder with "-changedir=".
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display SDL would run the game unseen; the tools (-makegroup, -packscr,
# -symmap, -export, -import) need none.
needs_display=1
for arg in "$@"; do
  case "$arg" in -makegroup|-packscr|-symmap|-export|-export=*|-import) needs_display=0 ;; esac
done
if [ $needs_display = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): the game's window could not be seen." >&2
  echo "Run it in a desktop session, or in an X server of its own: xvfb-run -a tools/run.sh" >&2
  echo "To run it without any picture: SDL_VIDEODRIVER=dummy tools/run.sh" >&2
  exit 1
fi
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESPERIN_TESTS=OFF >/dev/null
for arg in "$@"; do
  if [[ "$arg" == -changedir=* ]]; then
    cmake --build build/release --target vesperin3
    exec build/release/vesperin3 "$@"
  fi
done
# The build remakes the folder when its stamp is older than a manifest; a folder removed
# by hand has to lose its stamp too.
[ -d build/release/sample-data ] || rm -f build/release/sample-data.stamp
cmake --build build/release --target vesperin3 sample_data
exec build/release/vesperin3 "-changedir=$PWD/build/release/sample-data" "$@"
