#!/usr/bin/env bash
# The install test's steps, one per CTest entry:
#   install_test.sh install BUILD PREFIX
#   install_test.sh pkg-config PREFIX HOSTDIR WORKDIR CXX [FLAGS]
#   install_test.sh cmake-package PREFIX HOSTDIR WORKDIR CXX [FLAGS]
# The host program is built against PREFIX only, then run headless: it prints
# what it read and leaves one snapshot of its plot. It links nothing of SDL2
# (the window loads it when a window is first wanted).
set -euo pipefail

expected="host: 3 x 4, sum 60, through the hooks 60"

run_host() {
  local host=$1 shots=$2 output
  if ldd "$host" | grep -i sdl; then
    echo "install_test: $host links SDL2" >&2
    exit 1
  fi
  rm -rf "$shots"
  output=$(LUMAPLOT_DISPLAY=headless LUMAPLOT_KEYS="Enter" LUMAPLOT_SNAPSHOTS="$shots" \
    "$host" </dev/null)
  echo "$output"
  if [ "$output" != "$expected" ]; then
    echo "install_test: expected: $expected" >&2
    exit 1
  fi
  if [ ! -s "$shots/0001.png" ]; then
    echo "install_test: the plot left no snapshot in $shots" >&2
    exit 1
  fi
}

step=$1
shift
case "$step" in
  install)
    build=$1 prefix=$2
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix"
    test -f "$prefix/include/lumaplot.h"
    ;;
  pkg-config)
    prefix=$1 hostdir=$2 work=$3 cxx=$4 flags=${5:-}
    rm -rf "$work" && mkdir -p "$work"
    pc=$(find "$prefix" -name lumaplot.pc -print -quit)
    test -n "$pc" || { echo "install_test: no lumaplot.pc under $prefix" >&2; exit 1; }
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH="$(dirname "$pc")"
    # shellcheck disable=SC2046,SC2086
    "$cxx" $flags $(pkg-config --cflags lumaplot) "$hostdir/host.cpp" -o "$work/host" \
      $(pkg-config --libs lumaplot)
    run_host "$work/host" "$work/shots"
    ;;
  cmake-package)
    prefix=$1 hostdir=$2 work=$3 cxx=$4 flags=${5:-}
    rm -rf "$work"
    generator=()
    if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
    cmake -S "$hostdir" -B "$work" "${generator[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
      >"$work.configure.log" 2>&1 || { cat "$work.configure.log"; exit 1; }
    cmake --build "$work"
    run_host "$work/host" "$work/shots"
    ;;
  *)
    echo "install_test: unknown step $step" >&2
    exit 2
    ;;
esac
