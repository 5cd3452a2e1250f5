#!/usr/bin/env bash
# Installs what is missing, builds Qor and runs every test: once in a normal
# build, once under AddressSanitizer + UndefinedBehaviorSanitizer.
# Exits non-zero on the first failure. Works from any working directory.
#
# Build folders (relative to the repository root, or absolute) can be moved with
# QOR_BUILD_DIR (default build) and QOR_ASAN_BUILD_DIR (default build-asan).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)

build_dir=${QOR_BUILD_DIR:-build}
asan_dir=${QOR_ASAN_BUILD_DIR:-build-asan}

bash "$root/tools/deps.sh"

# configure DIR [cmake options...]: Ninja on a new folder; an existing folder
# keeps the generator it was made with.
configure() {
  local dir=$1
  shift
  local generator=()
  [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# run_ctest DIR: runs the tests, keeps ctest's closing summary for the end.
summaries=()
run_ctest() {
  local dir=$1
  local log="$dir/ctest-output.log"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j2 2>&1 | tee "$log"
  summaries+=("$dir:" "$(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true)")
}

echo "== Normal build ($build_dir) =="
configure "$build_dir"
cmake --build "$build_dir" -j2
run_ctest "$build_dir"

echo "== AddressSanitizer + UBSan build ($asan_dir) =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configure "$asan_dir" -DQOR_SANITIZE=ON -DQOR_BUILD_GUI=OFF -DQOR_BUILD_BENCH=OFF
cmake --build "$asan_dir" -j2
run_ctest "$asan_dir"
unset ASAN_OPTIONS UBSAN_OPTIONS

# ---- Later stages -----------------------------------------------------------
# GUI tests: once the GUI exists they run from the normal build without a real
# display, as `xvfb-run -a ctest --test-dir "$build_dir" ...` (deps.sh will then
# install xvfb).
# ThreadSanitizer: a third folder (build-tsan) configured with -DQOR_TSAN=ON
# -DQOR_BUILD_GUI=OFF -DQOR_BUILD_BENCH=OFF, built and run with ctest like the
# others (TSAN_OPTIONS=halt_on_error=1).
# -----------------------------------------------------------------------------

echo "== Summary =="
printf '%s\n' "${summaries[@]}"
