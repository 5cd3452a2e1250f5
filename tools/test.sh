#!/usr/bin/env bash
# Installs what is missing, builds Qor and runs every test: once in a normal
# build, then checks that build's install and Debian package
# (tools/check-install.sh), once under AddressSanitizer + UndefinedBehaviorSanitizer,
# and the simulation thread's tests once more under ThreadSanitizer. The GUI
# tests run on a virtual display (Xvfb).
# Exits non-zero on the first failure. Works from any working directory.
#
# Build folders (relative to the repository root, or absolute) can be moved with
# QOR_BUILD_DIR (default build) and QOR_ASAN_BUILD_DIR (default build-asan).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)

build_dir=${QOR_BUILD_DIR:-build}
asan_dir=${QOR_ASAN_BUILD_DIR:-build-asan}
tsan_dir=${QOR_TSAN_BUILD_DIR:-build-tsan}

bash "$root/tools/deps.sh"

# configure DIR OPTIMISATION [cmake options...]: Ninja on a new folder (an
# existing folder keeps the generator it was made with), optimised as given,
# with line tables only (-g1): enough for every stack trace and failure
# report, and full debug information took about a third of the build time.
configure() {
  local dir=$1 optimisation=$2
  shift 2
  local generator=()
  [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimisation -g1 -DNDEBUG" "$@"
}

# run_ctest DIR [ctest options...]: runs the tests on a virtual display, keeps
# ctest's closing summary for the end. Each test runs once. The display is
# started with -noreset: an X server resets itself when its last client
# leaves, and a GUI test that connected during that reset could not start
# the toolkit.
summaries=()
run_ctest() {
  local dir=$1
  shift
  local log="$dir/ctest-output.log"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j2 "$@" 2>&1 | tee "$log"
  summaries+=("$dir:" "$(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true)")
}

echo "== Normal build ($build_dir) =="
configure "$build_dir" -O2
cmake --build "$build_dir" -j2
run_ctest "$build_dir"

# The install and the Debian package, from the normal build (nothing is
# rebuilt): a scratch prefix, the freedesktop validators, cpack, and the
# installed programs run.
echo "== Install and package check ($build_dir) =="
bash "$root/tools/check-install.sh" "$build_dir"
summaries+=("install:" "install, package and installed programs checked")

echo "== AddressSanitizer + UBSan build ($asan_dir) =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# -O1, as the sanitizers' own documentation advises: it halves the build time
# of the instrumented code and keeps the reports exact.
configure "$asan_dir" -O1 -DQOR_SANITIZE=ON -DQOR_BUILD_BENCH=OFF
cmake --build "$asan_dir" -j2
run_ctest "$asan_dir"
unset ASAN_OPTIONS UBSAN_OPTIONS

# The simulation thread, its run control and the breakpoint store share state
# with the GUI thread; their tests need no display, so this build leaves the
# GUI out.
echo "== ThreadSanitizer build ($tsan_dir) =="
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
configure "$tsan_dir" -O1 -DQOR_TSAN=ON -DQOR_BUILD_GUI=OFF -DQOR_BUILD_BENCH=OFF
cmake --build "$tsan_dir" -j2 --target thread_tests
run_ctest "$tsan_dir" -L thread
unset TSAN_OPTIONS

echo "== Summary =="
printf '%s\n' "${summaries[@]}"
