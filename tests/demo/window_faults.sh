#!/usr/bin/env bash
# plotshow in a real window when the ground goes from under it, under Xvfb:
#   scale   LUMAPLOT_SCALE=16 on a 1024 x 768 screen: the window is clamped to
#           the screen, said once, and the whole tour runs in seconds;
#   close   another client destroys the window (xdotool windowclose) while
#           the tour waits for a key at its first box: status 0 and nothing
#           said, as the close button;
#   lost    the X server ends while the tour polls the keyboard: status 3 and
#           one line.
# Every wait is bounded: a fault that is back fails the step within seconds.
#   window_faults.sh PLOTSHOW DEMOE_TXT WORK_DIR
set -euo pipefail
plotshow="$1" demo_file="$2" work="$3"

rm -rf "$work"
mkdir -p "$work"
cp "$demo_file" "$work/Demoe.txt"

xvfb_pid="" plotshow_pid=""
cleanup() {
  [ -n "$plotshow_pid" ] && kill "$plotshow_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "window_faults: $*"
  for f in "$work"/*.stderr; do [ -s "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

# Xvfb on the first free display number.
start_xvfb() {
  rm -f "$work/display"
  exec 3>"$work/display"
  # -noreset: the server stays as it is between the runs, each its only client.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# plotshow in a window in the background, with the settings given (keys from
# the window unless LUMAPLOT_KEYS is among them). The leak check is off for
# the system's window libraries (see window_tour.sh).
start_plotshow() {
  local name=$1
  shift
  (cd "$work" &&
    exec env -u LUMAPLOT_KEYS -u LUMAPLOT_KEYS_FILE -u LUMAPLOT_SNAPSHOTS \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      LUMAPLOT_DISPLAY=window LUMAPLOT_SEED=1 "$@" "$plotshow" \
      </dev/null >"$work/$name.stdout" 2>"$work/$name.stderr") &
  plotshow_pid=$!
}

# Waits at most $1 seconds for plotshow to end; sets status and took (ms).
finish_plotshow() {
  local limit=$1 start=$2
  for _ in $(seq $((limit * 20))); do kill -0 "$plotshow_pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$plotshow_pid" 2>/dev/null; then
    kill -9 "$plotshow_pid"
    plotshow_pid=""
    fail "plotshow still runs after $limit s"
  fi
  status=0
  wait "$plotshow_pid" || status=$?
  plotshow_pid=""
  took=$(($(date +%s%N) / 1000000 - start))
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

wait_for_window() {
  window=""
  for _ in $(seq 100); do
    window="$(timeout -k 1 5 xdotool search --name '^Lumaplot$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && return 0
    sleep 0.05
  done
  fail "no window appeared"
}

start_xvfb

# scale: the whole tour, unpaced, at the largest documented scale.
start=$(now_ms)
start_plotshow scale LUMAPLOT_KEYS=auto LUMAPLOT_SCALE=16 LUMAPLOT_PACE=0
finish_plotshow 30 "$start"
[ "$status" -eq 0 ] || fail "scale: status $status"
expected="LUMAPLOT_SCALE=16: a window of 10240 x 7680 is larger than the screen (1024 x 768): scale 1 is used"
[ "$(cat "$work/scale.stderr")" = "$expected" ] || fail "scale: standard error is not the one line"
echo "scale: the tour at LUMAPLOT_SCALE=16 ran in $took ms, clamped and said once"

# close: keys from the window, none pressed: the tour waits at its first box.
start_plotshow close LUMAPLOT_SCALE=1
wait_for_window
sleep 1
start=$(now_ms)
timeout -k 1 5 xdotool windowclose "$window" || true
finish_plotshow 5 "$start"
[ "$status" -eq 0 ] || fail "close: status $status"
[ ! -s "$work/close.stderr" ] || fail "close: something was said"
echo "close: windowclose at a box ended plotshow in $took ms, status 0"

# lost: one poll a second, so the tour sits polling at its first box (the
# keys typed ahead are flushed there) when the server goes.
start_plotshow lost LUMAPLOT_KEYS=auto LUMAPLOT_SCALE=1 LUMAPLOT_PACE=1
wait_for_window
sleep 1
start=$(now_ms)
kill "$xvfb_pid"
xvfb_pid=""
finish_plotshow 5 "$start"
[ "$status" -eq 3 ] || fail "lost: status $status"
expected="the window's display $DISPLAY is gone (its X server ended or closed the connection)"
[ "$(cat "$work/lost.stderr")" = "$expected" ] || fail "lost: standard error is not the one line"
echo "lost: the X server's end while polling ended plotshow in $took ms, status 3"
