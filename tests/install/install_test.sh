#!/usr/bin/env bash
# The install test's steps, one per CTest entry:
#   install_test.sh install BUILD PREFIX
#   install_test.sh headers PREFIX WORKDIR CXX
#   install_test.sh pkg-config PREFIX HOSTDIR WORKDIR CXX STD [FLAGS]
#   install_test.sh cmake-package PREFIX HOSTDIR WORKDIR CXX STD [FLAGS]
#   install_test.sh subdirectory SOURCE HOSTDIR WORKDIR CXX STD
#   install_test.sh fetchcontent SOURCE HOSTDIR WORKDIR CXX STD
# The host program is built against PREFIX only, or with Lumaplot's source tree
# inside its own build, in the C++ standard STD (empty: the compiler's default
# raised by Lumaplot's usage requirement), then run headless: it prints what
# it read and leaves one snapshot of its plot. It links nothing of SDL2 (the
# window loads it when a window is first wanted).
set -euo pipefail

expected="host: 3 x 4, sum 60, through the hooks 60"
jobs=2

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

# cmake_host MODE HOSTDIR WORK CXX STD FLAGS [-DVAR=VALUE...]: configures and
# builds the CMake host, then runs it.
cmake_host() {
  local mode=$1 hostdir=$2 work=$3 cxx=$4 std=$5 flags=$6
  shift 6
  rm -rf "$work" && mkdir -p "$(dirname "$work")"
  local options=(-DHOST_GETS_LUMAPLOT="$mode" -DCMAKE_CXX_COMPILER="$cxx"
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" "$@")
  if [ -n "$std" ]; then options+=(-DCMAKE_CXX_STANDARD="$std"); fi
  if command -v ninja >/dev/null 2>&1; then options+=(-G Ninja); fi
  cmake -S "$hostdir" -B "$work" "${options[@]}" >"$work.configure.log" 2>&1 ||
    { cat "$work.configure.log"; exit 1; }
  cmake --build "$work" -j "$jobs" >"$work.build.log" 2>&1 || { cat "$work.build.log"; exit 1; }
  run_host "$work/host" "$work/shots"
}

# Inside a host's build Lumaplot builds the library only: no tests, no
# benchmarks, no programs, no install rules, no warnings as errors.
only_the_library() {
  local work=$1 target
  local targets
  targets=$(cmake --build "$work" --target help)
  for target in platform_tests graph_bench plotshow scr2png; do
    if grep -q "^$target:" <<<"$targets"; then
      echo "install_test: the host's build has Lumaplot's $target" >&2
      exit 1
    fi
  done
  # Lumaplot's own warnings stay warnings in a host's build.
  if grep -rqs --include='*.ninja' --include=flags.make -e '-Werror' "$work"; then
    echo "install_test: the host's build compiles Lumaplot with -Werror" >&2
    exit 1
  fi
  cmake --install "$work" --prefix "$work/installed" >/dev/null
  if [ -e "$work/installed" ]; then
    echo "install_test: the host's install installs Lumaplot:" >&2
    find "$work/installed" -type f >&2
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
  headers)
    # Every installed header compiles on its own against the prefix: no public
    # header needs one that is not installed.
    prefix=$1 work=$2 cxx=$3
    rm -rf "$work" && mkdir -p "$work"
    cd "$prefix/include"
    find lumaplot -name '*.h' | sort >"$work/headers"
    test -s "$work/headers"
    failed=0
    while read -r header; do
      printf '#include <%s>\n' "$header" >"$work/one.cpp"
      "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -I"$prefix/include" "$work/one.cpp" ||
        { echo "install_test: $header does not compile on its own" >&2; failed=1; }
    done <"$work/headers"
    exit $failed
    ;;
  pkg-config)
    prefix=$1 hostdir=$2 work=$3 cxx=$4 std=$5 flags=${6:-}
    rm -rf "$work" && mkdir -p "$work"
    pc=$(find "$prefix" -name lumaplot.pc -print -quit)
    test -n "$pc" || { echo "install_test: no lumaplot.pc under $prefix" >&2; exit 1; }
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH="$(dirname "$pc")"
    cflags=$(pkg-config --cflags lumaplot)
    libs=$(pkg-config --libs lumaplot)
    # What the host must choose itself stays out: the standard, the C++ runtime.
    case " $cflags $libs " in
      *" -std="* | *" -lstdc++ "* | *" -lc++ "*)
        echo "install_test: lumaplot.pc forces '$cflags $libs' on the host" >&2
        exit 1
        ;;
    esac
    # The compiler's name for the standard (clang 14 knows C++23 as c++2b only).
    std_flag="-std=c++$std"
    if [ "$std" = 23 ] && ! "$cxx" -std=c++23 -x c++ -fsyntax-only /dev/null 2>/dev/null; then
      std_flag=-std=c++2b
    fi
    # shellcheck disable=SC2086
    "$cxx" "$std_flag" -DHOST_CXX_STANDARD="$std" -DHOST_INSTALLED_HEADERS=1 $flags \
      $cflags "$hostdir/host.cpp" -o "$work/host" $libs
    run_host "$work/host" "$work/shots"
    ;;
  cmake-package)
    prefix=$1 hostdir=$2 work=$3 cxx=$4 std=$5 flags=${6:-}
    cmake_host package "$hostdir" "$work" "$cxx" "$std" "$flags" -DCMAKE_PREFIX_PATH="$prefix"
    ;;
  subdirectory | fetchcontent)
    source=$1 hostdir=$2 work=$3 cxx=$4 std=$5
    cmake_host "$step" "$hostdir" "$work" "$cxx" "$std" "" -DHOST_LUMAPLOT_SOURCE="$source"
    only_the_library "$work"
    ;;
  *)
    echo "install_test: unknown step $step" >&2
    exit 2
    ;;
esac
