#!/usr/bin/env bash
# Checks the install and the Debian package of a finished build, in a scratch
# folder: installs into a scratch prefix, checks that every expected file is
# there, validates the desktop entry, the AppStream metainfo and the MIME
# description with the freedesktop tools, builds the .deb with cpack and checks
# its file list and Depends, runs the installed Qor_grow on an installed
# example, imports the installed Python module qor in a fresh environment and
# grows the example with it, and starts the installed Qor on a virtual display
# from the desktop entry's command line. Builds nothing: run it after the normal build.
#
#   tools/check-install.sh BUILD_DIR
#
# Prints "check-install: FAILED: ..." and exits 1 at the first fault.
set -euo pipefail

build=$(cd "${1:?usage: check-install.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qor-install-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() {
  echo "check-install: FAILED: $*" >&2
  exit 1
}
step() { echo "-- $*"; }

with_gui=0
grep -q '^QOR_BUILD_GUI:BOOL=ON' "$build/CMakeCache.txt" && with_gui=1
# The Python module, when the build made it: where it installs under the prefix.
python_dir=""
[[ -f "$build/python/qor/__init__.py" ]] &&
  python_dir=$(sed -n 's/^QOR_PYTHON_INSTALL_DIR:STRING=//p' "$build/CMakeCache.txt")

step "cmake --install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install $build --prefix $prefix"; }

app=org.example.qor
share=share
expected=(
  bin/Qor_grow bin/Qor_reset_prefs
  $share/qor/examples/sierpinski.tdp $share/qor/examples/sierpinski.tds
  $share/qor/examples/counter.tdp $share/qor/examples/counter.tds
)
icons=()
if ((with_gui)); then
  expected+=(
    bin/Qor $share/qor/QorHelp.zip
    $share/applications/$app.desktop $share/metainfo/$app.metainfo.xml $share/mime/packages/qor.xml
  )
  for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
    ext=png
    [[ $size == scalable ]] && ext=svg
    icons+=("$share/icons/hicolor/$size/apps/qor.$ext"
            "$share/icons/hicolor/$size/mimetypes/application-x-qor-tile-set.$ext"
            "$share/icons/hicolor/$size/mimetypes/application-x-qor-tile-assembly-system.$ext")
  done
  expected+=("${icons[@]}")
fi
if [[ -n "$python_dir" ]]; then
  module=$(cd "$build/python/qor" && ls _qor.*.so)
  expected+=("$python_dir/qor/__init__.py" "$python_dir/qor/dask.py" "$python_dir/qor/$module")
fi
step "${#expected[@]} installed files"
for file in "${expected[@]}"; do
  [[ -f "$prefix/$file" ]] || fail "cmake --install did not install $file (looked in $prefix)"
done
for program in Qor_grow Qor_reset_prefs; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done

step "Qor_grow of the install grows the installed Sierpinski example"
output=$("$prefix/bin/Qor_grow" --seed 1 "$prefix/$share/qor/examples/sierpinski.tdp" 2>&1) ||
  fail "installed Qor_grow on the installed sierpinski.tdp exited with $?: $output"
[[ "$output" == *"steps=1088 tiles=1089 frontier=0"* ]] ||
  fail "installed Qor_grow on sierpinski.tdp did not grow the 1089-tile triangle; it printed: $output"

if [[ -n "$python_dir" ]]; then
  # A fresh environment: nothing but the installed module's folder on the
  # path, started outside the source and build trees.
  step "import qor from the install, with PYTHONPATH=$prefix/$python_dir"
  output=$(cd "$scratch" && env -i HOME="$scratch" PATH=/usr/bin:/bin PYTHONPATH="$prefix/$python_dir" \
    /usr/bin/python3 -c "
import qor
run = qor.load('$prefix/$share/qor/examples/sierpinski.tdp').grow(seed=1)
print(qor.__file__)
print(run, len(run.tiles().x))" 2>&1) ||
    fail "import qor from $prefix/$python_dir failed: $output"
  echo "$output" | sed 's/^/   /'
  [[ "$output" == *"$prefix/$python_dir/qor/__init__.py"* ]] ||
    fail "python3 imported qor from elsewhere than $prefix/$python_dir: $output"
  [[ "$output" == *"tiles=1089 terminal>"*"1089"* ]] ||
    fail "the installed qor did not grow the 1089-tile Sierpinski triangle: $output"
fi

if ((with_gui)); then
  step "desktop-file-validate, appstreamcli validate, xmllint and update-mime-database"
  desktop=$prefix/$share/applications/$app.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  grep -qx 'Exec=Qor %f' "$desktop" || fail "$desktop: expected the line 'Exec=Qor %f'"
  grep -qx 'MimeType=application/x-qor-tile-set;application/x-qor-tile-assembly-system;' "$desktop" ||
    fail "$desktop: expected MimeType to name application/x-qor-tile-set and application/x-qor-tile-assembly-system"
  appstreamcli validate --no-net --pedantic "$prefix/$share/metainfo/$app.metainfo.xml" ||
    fail "appstreamcli validate rejects $share/metainfo/$app.metainfo.xml"
  xmllint --noout "$prefix/$share/mime/packages/qor.xml" || fail "xmllint rejects $share/mime/packages/qor.xml"
  # The MIME database built from the installed description maps the two
  # extensions to their types, and each type to its icon.
  update-mime-database "$prefix/$share/mime" 2>/dev/null || fail "update-mime-database $prefix/$share/mime failed"
  for pair in "application/x-qor-tile-set:*.tds" "application/x-qor-tile-assembly-system:*.tdp"; do
    awk -F: -v type="${pair%%:*}" -v glob="${pair#*:}" '$2 == type && $3 == glob { found = 1 } END { exit !found }' \
      "$prefix/$share/mime/globs2" ||
      fail "the MIME database made from qor.xml does not map ${pair#*:} to ${pair%%:*} (globs2)"
    type=${pair%%:*}
    grep -qx "$type:${type/\//-}" "$prefix/$share/mime/icons" ||
      fail "the MIME database made from qor.xml gives $type no icon ${type/\//-}"
  done
  # Each PNG icon is a PNG of its folder's size (width and height from its header).
  for file in "${icons[@]}"; do
    [[ $file == *.png ]] || continue
    size=${file#*/hicolor/}
    size=${size%%x*}
    header=($(od -An -tu1 -N24 "$prefix/$file"))
    [[ "${header[*]:1:3}" == "80 78 71" ]] || fail "$file is not a PNG image"
    width=$((header[18] * 256 + header[19])) height=$((header[22] * 256 + header[23]))
    [[ $width == "$size" && $height == "$size" ]] || fail "$file is ${width}x$height, expected ${size}x$size"
  done
fi

step "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB --config $build/CPackConfig.cmake"; }
deb=$(find "$scratch/package" -maxdepth 1 -name 'qor_*.deb' -print -quit)
[[ -n "$deb" ]] || fail "cpack made no qor_*.deb in $scratch/package"
contents=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
for file in "${expected[@]}"; do
  grep -q " \./usr/$file\$" <<<"$contents" || fail "the package $(basename "$deb") lacks /usr/$file"
done
if [[ -n "$python_dir" ]]; then
  # Installed from the package, under /usr, Debian's python3 finds the module
  # without PYTHONPATH.
  /usr/bin/python3 -c 'import sys; sys.exit("/usr/'"$python_dir"'" not in sys.path)' ||
    fail "the package puts qor in /usr/$python_dir, which /usr/bin/python3 does not search"
fi
for field in Maintainer Section Description; do
  [[ -n "$(dpkg-deb -f "$deb" "$field")" ]] || fail "the package $(basename "$deb") has no $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
# The package names in Depends, without versions and alternatives' bars.
read -r -a depended <<<"$(sed -E 's/\([^)]*\)//g; s/[|,]/ /g' <<<"$depends")"
names_package() {
  local name
  for name in "${depended[@]}"; do [[ $name == "$1" ]] && return 0; done
  return 1
}
# The Debian package holding each library the installed programs link
# directly must be named, and so must these, whatever the linker kept.
needed=(libc6 libstdc++6 zlib1g)
((with_gui)) && needed+=(libwxgtk3.2-1)
[[ -n "$python_dir" ]] && needed+=(python3 python3-numpy)
programs=("$prefix/bin/Qor_grow" "$prefix/bin/Qor_reset_prefs")
((with_gui)) && programs+=("$prefix/bin/Qor")
[[ -n "$python_dir" ]] && programs+=("$prefix/$python_dir/qor/$module")
for soname in $(readelf -d "${programs[@]}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u); do
  # awk reads to the end: leaving early would kill ldconfig with SIGPIPE,
  # which pipefail turns into a failure of the whole check.
  path=$(ldconfig -p | awk -v so="$soname" '$1 == so && /x86-64/ && !found { print $NF; found = 1 }')
  [[ -n "$path" ]] || fail "the installed programs link $soname, which ldconfig does not know"
  # Debian 12 merged /lib into /usr/lib; dpkg knows each file under one of the two.
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
    fail "no Debian package holds $path ($soname, linked by the installed programs)"
  needed+=("${owner%%:*}")
done
for package in "${needed[@]}"; do
  names_package "$package" || fail "the package's Depends does not name $package; it is: $depends"
done
# Every package named is a Debian package this machine has installed.
for package in "${depended[@]}"; do
  dpkg-query -W "$package" >/dev/null 2>&1 || fail "the package's Depends names $package, which is no installed Debian package"
done
echo "   $(basename "$deb"): Depends: $depends"

if ((with_gui)); then
  # The desktop entry's command line, with the installed bin/ first on the
  # PATH: a file named opens in the simulator window; without one, a first
  # start (no settings yet) opens the installed Sierpinski example.
  step "the installed Qor started from the desktop entry's command line"
  command=$(sed -n 's/^Exec=//p' "$desktop")
  for case in "$prefix/$share/qor/examples/counter.tdp:counter.tdp" ":sierpinski.tdp"; do
    file=${case%%:*}
    name=${case##*:}
    title="Vel Qor Simulation Window: ${name//./\\.}"   # a pattern for xdotool
    config=$(mktemp -d "$scratch/config.XXXXXX")
    line=${command//%f/$file}
    PATH="$prefix/bin:$PATH" XDG_CONFIG_HOME="$config" \
      xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
        $1 >"$3/qor.log" 2>&1 & qor=$!
        for _ in $(seq 1 60); do
          xdotool search --name "$2" >/dev/null 2>&1 && { kill $qor; wait $qor 2>/dev/null; exit 0; }
          kill -0 $qor 2>/dev/null || break
          sleep 0.5
        done
        kill $qor 2>/dev/null; wait $qor 2>/dev/null; exit 1' check "$line" "$title" "$config" ||
      fail "'$line' (desktop entry's command) showed no window titled 'Vel Qor Simulation Window: $name' within 30 s; Qor said: $(cat "$config/qor.log")"
  done
fi
echo "check-install: install, package and installed programs are fine"
