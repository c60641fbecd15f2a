#!/usr/bin/env bash
# An installed plotshow finds Demoe.txt in the current directory first, else in
# the share directory installed beside it.
#   installed_run.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1" work="$2"

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
program="$work/prefix/bin/plotshow"
[ -f "$work/prefix/share/lumaplot/Demoe.txt" ] || { echo "Demoe.txt is not installed"; exit 1; }

run() {   # run NAME: plotshow headless in $work/NAME, snapshots in $work/NAME/snapshots
  mkdir -p "$work/$1/snapshots"
  (cd "$work/$1" &&
    LUMAPLOT_DISPLAY=headless LUMAPLOT_KEYS=auto LUMAPLOT_SEED=1 \
    LUMAPLOT_SNAPSHOTS="$work/$1/snapshots" "$program" </dev/null >"$work/$1/stdout" 2>&1)
}

# From a directory without the file: the installed one, the whole tour.
mkdir -p "$work/elsewhere"
run elsewhere
count="$(ls "$work/elsewhere/snapshots" | wc -l)"
[ "$count" -eq 37 ] || { echo "installed tour: $count snapshots, not 37"; cat "$work/elsewhere/stdout"; exit 1; }

# A Demoe.txt in the current directory wins: its one box, then error 2 for
# each missing section (no box), so the first screen differs.
mkdir -p "$work/own"
printf 'Our own title\n###1\n' >"$work/own/Demoe.txt"
run own
if cmp -s "$work/own/snapshots/0001.png" "$work/elsewhere/snapshots/0001.png"; then
  echo "the current directory's Demoe.txt was not used"
  exit 1
fi
echo "installed plotshow: share directory and current directory both used"
