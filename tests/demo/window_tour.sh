#!/usr/bin/env bash
# The tour in a real window: plotshow runs under Xvfb in window mode, xdotool
# presses the keys, and a screenshot of each page is compared with the
# headless snapshot of the same page.
#   window_tour.sh PLOTSHOW DEMOE_TXT WINDOW_COMPARE WORK_DIR
set -euo pipefail
plotshow="$1" demo_file="$2" compare="$3" work="$4"
# Every outside tool is cut off after a few seconds: one that hangs on a busy
# machine costs one try of a loop, never the whole test's time.
bounded() { timeout -k 1 "$@"; }

rm -rf "$work"
mkdir -p "$work/headless" "$work/window"
cp "$demo_file" "$work/headless/Demoe.txt"
cp "$demo_file" "$work/window/Demoe.txt"

xvfb_pid="" plotshow_pid=""
cleanup() {
  [ -n "$plotshow_pid" ] && kill "$plotshow_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The pages headless: box 1, box 2, the first plot's menu, box 3 over it, the
# grid page's menu, the question of Alt-X.
(cd "$work/headless" &&
  LUMAPLOT_DISPLAY=headless LUMAPLOT_SEED=1 LUMAPLOT_SNAPSHOTS="$work/headless" \
  LUMAPLOT_KEYS="Enter Enter Enter Enter Alt-X Y" bounded 30 "$plotshow" </dev/null)

# Xvfb on the first free display number.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "window_tour: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# In a sanitizer build, SDL's video start-up leaves blocks of system libraries
# (D-Bus, the X drivers) that the leak check would count; the headless runs
# keep the leak check for our own code.
(cd "$work/window" &&
  exec env -u LUMAPLOT_KEYS -u LUMAPLOT_KEYS_FILE -u LUMAPLOT_SNAPSHOTS \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LUMAPLOT_DISPLAY=window LUMAPLOT_SCALE=1 LUMAPLOT_SEED=1 LUMAPLOT_PACE=0 "$plotshow" \
  </dev/null >"$work/window/stdout" 2>"$work/window/stderr") &
plotshow_pid=$!

window=""
for _ in $(seq 100); do
  window="$(bounded 5 xdotool search --name '^Lumaplot$' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "window_tour: no window appeared"; cat "$work/window/stderr"; exit 1; }

# Waits until the window shows the snapshot's page (drawing and presenting
# take a moment after a key).
expect_page() {
  local k="$1" shot="$work/window/page$1.png" snapshot
  snapshot="$(printf '%s/%04d.png' "$work/headless" "$k")"
  for _ in $(seq 50); do
    if bounded 5 import -window "$window" "$shot" 2>/dev/null &&
      bounded 5 "$compare" "$shot" "$snapshot" >"$work/compare.log"; then
      echo "page $k: $(cat "$work/compare.log")"
      return 0
    fi
    sleep 0.1
  done
  echo "window_tour: page $k does not match its snapshot: $(cat "$work/compare.log")"
  exit 1
}

press() { bounded 5 xdotool key --window "$window" "$1"; }

expect_page 1
press Return; expect_page 2
press Return; expect_page 3
press Return; expect_page 4
press Return; expect_page 5
press alt+x;  expect_page 6
press y || true   # the window may be gone before xdotool has finished with it

for _ in $(seq 100); do kill -0 "$plotshow_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$plotshow_pid" 2>/dev/null; then
  echo "window_tour: plotshow did not end after Alt-X and Y"
  exit 1
fi
status=0
wait "$plotshow_pid" || status=$?
plotshow_pid=""
echo "plotshow ended with status $status"
[ "$status" -eq 0 ]
