#!/usr/bin/env bash
# The install test's steps, one per CTest entry:
#   install_test.sh install BUILD PREFIX
#   install_test.sh headers PREFIX WORKDIR CXX
#   install_test.sh public-headers PREFIX README WORKDIR CXX
#   install_test.sh pkg-config PREFIX HOSTDIR WORKDIR CXX STD [FLAGS]
#   install_test.sh cmake-package PREFIX HOSTDIR WORKDIR CXX STD [FLAGS]
#   install_test.sh subdirectory SOURCE HOSTDIR WORKDIR CXX STD
#   install_test.sh fetchcontent SOURCE HOSTDIR WORKDIR CXX STD
#   install_test.sh readme-host PREFIX README EARLY WORKDIR CXX [FLAGS]
# The host program is built against PREFIX only, or with Lumaplot's source tree
# inside its own build, in the C++ standard STD (empty: the compiler's default
# raised by Lumaplot's usage requirement), then run headless: it prints what
# it read and leaves one snapshot of its plot. It links nothing of SDL2 (the
# window loads it when a window is first wanted).
# readme-host builds the README's first example three ways, as the README says
# (with -std=c++20): after the host object as usual, the whole library in
# front of it (so the library's static initialisers run first), and with EARLY
# in front of both (an object whose static initialiser uses the keyboard before
# the library's initialisers and main have run). Each one runs with good
# settings and with settings that cannot be used: those end with their message
# and status 3, never a crash.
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
  for target in platform_tests graph_bench plotshow lumaplot_command scr2png; do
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
    # The command beside plotshow, and its manual page.
    test -x "$prefix/bin/lumaplot"
    test -f "$prefix/share/man/man1/lumaplot.1"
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
  public-headers)
    # The installed headers are the public ones: those lumaplot.h pulls in and
    # those the README's table of headers names, no more and no fewer; the
    # lumaplot command, a host like any other, includes none but them.
    prefix=$1 readme=$2 work=$3 cxx=$4 command=$5
    rm -rf "$work" && mkdir -p "$work"
    (cd "$prefix/include" && find lumaplot -name '*.h' | sort) >"$work/installed"
    "$cxx" -std=c++20 -I"$prefix/include" -MM -x c++ - -o "$work/deps" <<<'#include <lumaplot.h>'
    grep -o "$prefix/include/lumaplot/[^ ]*\.h" "$work/deps" | cut -c$((${#prefix} + 10))- \
      >"$work/public"
    # A row names its first header whole and the others of its folder by name:
    # | `lumaplot/plot/curves.h`, `markers.h` | ...
    tick='`'
    grep "^| ${tick}lumaplot/" "$readme" | cut -d'|' -f2 | while IFS= read -r cell; do
      first=$(grep -o "${tick}[^${tick}]*${tick}" <<<"$cell" | head -n 1 | tr -d "$tick")
      grep -o "${tick}[^${tick}]*${tick}" <<<"$cell" | tr -d "$tick" | while IFS= read -r name; do
        case "$name" in
          lumaplot/*) echo "$name" ;;
          *) echo "$(dirname "$first")/$name" ;;
        esac
      done
    done >>"$work/public"
    sort -u -o "$work/public" "$work/public"
    test -s "$work/public"
    unnamed=$(comm -23 "$work/installed" "$work/public")
    missing=$(comm -13 "$work/installed" "$work/public")
    if [ -n "$unnamed" ]; then
      echo "install_test: installed, but neither in lumaplot.h nor in the README's table:" >&2
      echo "$unnamed" >&2
    fi
    if [ -n "$missing" ]; then
      echo "install_test: public (lumaplot.h or the README), but not installed:" >&2
      echo "$missing" >&2
    fi
    private=$(grep -ho '#include ["<]lumaplot/[^">]*[">]' "$command"/*.cpp "$command"/*.h |
      cut -c11- | tr -d '">' | sort -u | comm -23 - "$work/installed")
    if [ -n "$private" ]; then
      echo "install_test: the lumaplot command includes headers that are not installed:" >&2
      echo "$private" >&2
    fi
    [ -z "$unnamed" ] && [ -z "$missing" ] && [ -z "$private" ]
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
  readme-host)
    prefix=$1 readme=$2 early=$3 work=$4 cxx=$5 flags=${6:-}
    rm -rf "$work" && mkdir -p "$work"
    pc=$(find "$prefix" -name lumaplot.pc -print -quit)
    archive=$(find "$prefix" -name liblumaplot.a -print -quit)
    test -n "$pc" -a -n "$archive" || { echo "install_test: no library under $prefix" >&2; exit 1; }
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH="$(dirname "$pc")"
    # The first C++ block of the README, as a user would copy it.
    awk '/^```cpp$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$readme" \
      >"$work/host.cpp"
    grep -q 'int main' "$work/host.cpp" || { echo "install_test: no host in $readme" >&2; exit 1; }
    # shellcheck disable=SC2046,SC2086
    {
      "$cxx" -std=c++20 $flags $(pkg-config --cflags lumaplot) -c "$work/host.cpp" -o "$work/host.o"
      "$cxx" -std=c++20 $flags $(pkg-config --cflags lumaplot) -c "$early" -o "$work/early.o"
      "$cxx" $flags "$work/host.o" -o "$work/host-after" $(pkg-config --libs lumaplot)
      "$cxx" $flags -Wl,--whole-archive "$archive" -Wl,--no-whole-archive "$work/host.o" \
        -o "$work/host-before" $(pkg-config --libs lumaplot)
      "$cxx" $flags "$work/early.o" "$work/host.o" -o "$work/host-early" \
        $(pkg-config --libs lumaplot)
    }
    failed=0
    # expect HOST STATUS STDERR-START NAME=VALUE...: runs HOST headless with the
    # settings, and checks its status and the start of what it wrote to stderr.
    expect() {
      local host=$1 status=$2 message=$3 got=0
      shift 3
      env LUMAPLOT_DISPLAY=headless "$@" "$work/$host" </dev/null >"$work/out" 2>"$work/err" \
        || got=$?
      if [ "$got" != "$status" ] || [ "$(head -c ${#message} "$work/err")" != "$message" ]; then
        echo "install_test: $host with $*: status $got, expected $status; stderr:" >&2
        cat "$work/err" >&2
        failed=1
      fi
    }
    for host in host-after host-before host-early; do
      expect "$host" 0 "" LUMAPLOT_KEYS=Enter
      if [ "$(cat "$work/out")" != "y(10, 2) = 0.5403" ]; then
        echo "install_test: $host printed: $(cat "$work/out")" >&2
        failed=1
      fi
      expect "$host" 3 "bad key script token: Foo (use a key name" "LUMAPLOT_KEYS=Enter Foo"
      expect "$host" 3 "LUMAPLOT_KEYS_FILE: cannot read the key script \"$work\": " \
        "LUMAPLOT_KEYS_FILE=$work"
      expect "$host" 3 "LUMAPLOT_ADAPTER: unknown adapter \"svga\"" LUMAPLOT_KEYS=Enter \
        LUMAPLOT_ADAPTER=svga
    done
    [ "$failed" = 0 ] || exit 1
    ;;
  *)
    echo "install_test: unknown step $step" >&2
    exit 2
    ;;
esac
