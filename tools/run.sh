#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and starts Qor.
# Arguments go to Qor: a .tdp or .tds file to open. Without one, a first
# start (no stored settings yet) opens the bundled Sierpinski example, so
# that there is an assembly to grow at once; later starts restore the files
# of the previous run. Works from any working directory.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
build_dir=${QOR_BUILD_DIR:-build}

bash "$root/tools/deps.sh"

generator=()
[[ -f "$build_dir/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j2

args=("$@")
store="${XDG_CONFIG_HOME:-$HOME/.config}/Qor/Qor.conf"
if [[ ${#args[@]} -eq 0 && ! -f "$store" ]]; then
  args=("$root/examples/sierpinski.tdp")
fi

# Qor finds its help book (QorHelp.zip) beside itself in the build folder.
# Without a display (a bare server), it runs on a virtual one.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display; starting Qor on a virtual display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/Qor" "${args[@]}"
fi
exec "$build_dir/Qor" "${args[@]}"
