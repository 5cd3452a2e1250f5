#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and starts Qor.
# Arguments are passed on to Qor. Works from any working directory.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
build_dir=${QOR_BUILD_DIR:-build}

bash "$root/tools/deps.sh"

generator=()
[[ -f "$build_dir/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j2

if [[ -x "$build_dir/Qor" ]]; then
  exec "$build_dir/Qor" "$@"
fi

echo "The Qor program (the GUI) is not built yet: only the engine, its tests and"
echo "the other targets exist so far, and all of them were built in $build_dir/."
echo "Run tools/test.sh to run the tests."
