#!/usr/bin/env bash
# Remakes the screenshots of the user manual (docs/manual.md, and the help
# book's manual.html). Run it after every visible change to Qor:
#
#   tools/make-manual-shots.sh            # uses build/Qor
#   QOR_BUILD_DIR=other-build tools/make-manual-shots.sh
#   tools/make-manual-shots.sh 3d         # only one scene: sierpinski,
#                                         # tempprogram, 3d or origin
#
# It starts Qor on a virtual display (Xvfb, 1280x1024x24) with the openbox
# window manager, on a scratch settings folder (XDG_CONFIG_HOME) whose Qor.conf
# restores the example that each scene needs, drives it with xdotool (keys and
# clicks, as a person would) and takes screenshots with ImageMagick's import.
# The pictures go to docs/manual/, cropped to the window shown; the help book
# (resources/CMakeLists.txt) zips the same files. Your own settings are never
# read or written.
#
# Needs xvfb, xdotool, openbox, imagemagick and x11-utils; when one is missing
# and the script runs as root, it installs the Debian package and says so.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QOR_BUILD_DIR:-$root/build}
[[ "$build" = /* ]] || build=$root/$build
qor=$build/Qor
out=$root/docs/manual

# ---- Outside the virtual display: tools, folders, then start it ---------------------

if [[ "${1:-}" != --on-display ]]; then
  only=${1:-}
  case "$only" in
    ""|sierpinski|tempprogram|3d|origin) ;;
    *) echo "make-manual-shots: unknown scene '$only' (sierpinski, tempprogram, 3d or origin)" >&2; exit 2 ;;
  esac
  need=()
  for tool in xvfb:xvfb-run xauth:xauth xdotool:xdotool openbox:openbox imagemagick:import x11-utils:xwininfo; do
    command -v "${tool#*:}" >/dev/null || need+=("${tool%%:*}")
  done
  if [[ ${#need[@]} -gt 0 ]]; then
    if [[ "$(id -u)" != 0 ]]; then
      echo "make-manual-shots: missing Debian packages: ${need[*]} (install them as root)" >&2
      exit 2
    fi
    echo "make-manual-shots: installing the missing Debian packages: ${need[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  fi
  if [[ ! -x "$qor" ]]; then
    echo "make-manual-shots: $qor is not built; build it first:" >&2
    echo "  cmake -S . -B build -G Ninja && cmake --build build -j2 --target Qor" >&2
    exit 2
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/qor-manual.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$out"
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "${BASH_SOURCE[0]}" --on-display "$work" "$only" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "make-manual-shots: failed (status $status); Qor's output:" >&2
    cat "$work"/qor-*.log >&2 2>/dev/null || true
    exit $status
  fi
  echo "make-manual-shots: pictures in ${out#"$root"/}/"
  exit 0
fi

# ---- On the virtual display ----------------------------------------------------------

work=$2
only=${3:-}
export XDG_CONFIG_HOME=$work/config
openbox >/dev/null 2>&1 &
wm=$!
qor_pid=
cleanup() {
  if [[ -n "$qor_pid" ]] && kill -0 "$qor_pid" 2>/dev/null; then kill "$qor_pid"; wait "$qor_pid" 2>/dev/null || true; fi
  kill "$wm" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

# Qor.conf for one scene: the system and tile set to restore (absolute paths),
# the simulator at the top left, the editor inside the simulator's area (so that
# it is hidden behind the simulator until it is raised), then any extra lines.
write_settings() {
  local tdp=$1 tds=$2
  shift 2
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/Qor"
  {
    echo "tdpFile=$tdp"
    echo "tdsFile=$tds"
    echo "simWinLocX=0"
    echo "simWinLocY=0"
    echo "simWinSizeX=1100"
    echo "simWinSizeY=820"
    echo "editorWinLocX=120"
    echo "editorWinLocY=90"
    echo "editorWinSizeX=1040"
    echo "editorWinSizeY=760"
    printf '%s\n' "$@"
  } > "$XDG_CONFIG_HOME/Qor/Qor.conf"
}

# The id of the first visible window whose title matches the pattern; waits up
# to 20 seconds.
find_window() {
  local id
  for _ in $(seq 1 40); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then echo "$id"; return 0; fi
    sleep 0.5
  done
  echo "make-manual-shots: no window titled '$1' appeared" >&2
  return 1
}

raise() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowactivate "$1"
  sleep 0.5
}

# X, Y, WIDTH and HEIGHT of a window's inside, in screen coordinates.
origin() {
  eval "$(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {print "X=" $NF}
    /Absolute upper-left Y/ {print "Y=" $NF}
    /^ *Width:/ {print "WIDTH=" $NF}
    /^ *Height:/ {print "HEIGHT=" $NF}')"
}

keys() {
  xdotool key --delay 120 "$@"
}

start_qor() {
  local log=$work/qor-$1.log
  shift
  "$qor" "$@" >"$log" 2>&1 &
  qor_pid=$!
  sim=$(find_window '^Vel Qor Simulation Window')
  sleep 2
  raise "$sim"
}

stop_qor() {
  kill "$qor_pid" 2>/dev/null || true
  wait "$qor_pid" 2>/dev/null || true
  qor_pid=
}

# A screenshot of the whole screen, cropped to a window with its frame (title
# bar included) when a window id is given.
shot() {
  local name=$1 window=${2:-} full=$work/screen.png crop=""
  sleep 0.5
  import -window root "$full"
  if [[ -n "$window" ]]; then
    local X Y WIDTH HEIGHT x y w h left=0 right=0 top=0 bottom=0 extents
    origin "$window"
    x=$X y=$Y w=$WIDTH h=$HEIGHT
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    if [[ -n "$extents" ]]; then IFS=, read -r left right top bottom <<<"$extents"; fi
    x=$((x - left)); y=$((y - top)); w=$((w + left + right)); h=$((h + top + bottom))
    ((x < 0)) && { w=$((w + x)); x=0; }
    ((y < 0)) && { h=$((h + y)); y=0; }
    crop="-crop ${w}x${h}+${x}+${y} +repage"
  fi
  # shellcheck disable=SC2086
  convert "$full" $crop -strip "$out/$name.png"
  echo "shot $name: $(identify -format '%wx%h' "$out/$name.png")"
}

# Whether a scene is to be made: every one, or the one named on the command line.
want() { [[ -z "$only" || "$only" == "$1" ]]; }

ex=$root/examples

# ---- Scene 1: the Sierpinski example ------------------------------------------------

if want sierpinski; then
write_settings "$ex/sierpinski.tdp" "$ex/sierpinski.tds"
start_qor sierpinski
shot first-start "$sim"

# Grow it to the end (Fast forward), bring the whole triangle into view (Zoom to
# fit) and point at a tile, so that the status line shows its coordinates too.
keys ctrl+Up
sleep 4
keys ctrl+0
sleep 1
origin "$sim"
xdotool mousemove $((X + WIDTH / 2 + 20)) $((Y + HEIGHT / 3))
sleep 1
shot grown "$sim"

# File > Save assembly picture...: the file chooser takes a file name in the
# scratch folder, then the options dialog is shown over the simulator.
keys alt+f                                          # the File menu
sleep 1
keys Up Up Up                                       # ... Save assembly picture...
shot file-menu "$sim"
keys Return
find_window '^Save assembly picture as' >/dev/null
sleep 1
keys ctrl+a
xdotool type --delay 20 "$work/sierpinski-picture.png"
keys Return
options=$(find_window '^Assembly picture options$')
raise "$options"
shot picture-options "$sim"
keys Return                                         # OK: the picture is written
sleep 2
# Half size, every other pixel: the picture keeps its few colours and stays small.
convert "$work/sierpinski-picture.png" -sample 50% -strip "$out/picture-output.png"

# The tile set editor, with one tile type selected.
editor=$(find_window '^Vel Qor Tileset Editor')
raise "$editor"
origin "$editor"
xdotool mousemove $((X + 500)) $((Y + 126)) click 1   # the second tile of the grid
sleep 1
shot editor "$editor"
raise "$sim"

# Control > Manage breakpoints... (Ctrl-B): three breakpoints, one of each kind,
# the third one switched off. Positions are relative to the dialog: a row is 42
# pixels high, its check box at x 63, its choice at x 132 and its condition at
# x 244; "Add" is below the last row at x 47.
keys ctrl+b
bp=$(find_window '^Manage Breakpoints$')
raise "$bp"
at() { xdotool mousemove --window "$bp" "$1" "$2" click 1; sleep 0.6; }
at 47 47;  at 244 47;  xdotool type --delay 40 '100*'
at 47 89;  at 132 89;  keys Down Return; at 244 89;  xdotool type --delay 40 '(16,16)'
at 47 131; at 132 131; keys Down Down Return; at 244 131; xdotool type --delay 40 'xor_s1_w1'
at 63 131
shot breakpoints "$bp"
at 258 173                                            # OK
# Back to step 0 (Fast backward) and forward again: the run stops at step 100.
raise "$sim"
keys ctrl+Down
sleep 3
keys ctrl+Up
sleep 3
shot breakpoint-hit "$sim"
stop_qor
fi

# ---- Scene 2: a temperature program ---------------------------------------------------

if want tempprogram; then
write_settings "$ex/tempprogram.tdp" "$ex/tempprogram.tds"
start_qor tempprogram
keys ctrl+Up
sleep 3
keys ctrl+0
sleep 1
shot tempprogram "$sim"
stop_qor
fi

# ---- Scene 3: the Sierpinski towers in the 3-D view -----------------------------------

if want 3d; then
write_settings "$ex/sierpinski3d.tdp" "$ex/sierpinski3d.tds" "dimMode=1"
start_qor sierpinski3d
# Grow it to the end (Fast forward: 185 tiles), zoom to fit, then turn it a
# little (Y and X turn by 10 degrees each) so that it shows depth. The view
# has the keyboard after the load.
keys ctrl+Up
sleep 6
keys ctrl+0
sleep 1
keys y y x
sleep 1
shot 3d-view "$sim"
stop_qor
fi

# ---- Scene 4: a run reopened at a step, coloured by attachment step ------------------

if want origin; then
write_settings "$ex/sierpinski.tdp" "$ex/sierpinski.tds" "colourByStep=1" "useEditor=0"
# The run of seed 17 to step 400, as Qor_grow --seed 17 grows it.
start_qor origin "$ex/sierpinski.tdp" --seed 17 --step 400
sleep 3
keys ctrl+0
sleep 1
# Click a tile near the corner, so that the Tile Type pane and the status line
# say where it came from.
origin "$sim"
xdotool mousemove $((X + 420)) $((Y + 418)) click 1
sleep 1
shot tile-origin "$sim"
stop_qor
fi

echo "make-manual-shots: done" >&2
