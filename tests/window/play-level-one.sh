#!/usr/bin/env bash
# Plays level 1 in a real window: a virtual X server, the game on a fresh data folder, and mouse and key events
# sent through the X server (XTEST) to where the level bot advises. Then the map must show level 2 open and the
# data folder must hold the win of level 1.
# Usage: play-level-one.sh path/to/morvu        Exit 0 passed, 1 failed, 77 skipped (no X server tools).
set -uo pipefail
exe=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed (scripts/install-deps)"; exit 77; }
done
tmp=$(mktemp -d)
xpid=
gpid=
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  [ -n "${KEEP_TMP:-}" ] && cp -r "$tmp" /tmp/window-keep; rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- advice:"; cat "$tmp/advice" 2>/dev/null
  echo "--- game log (last lines):"; tail -30 "$tmp/log" 2>/dev/null
  exit 1
}

# A display number nobody uses.
display=
for d in $(seq 91 199); do
  if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then display=$d; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb ":$display" -screen 0 720x1280x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$display" ] || fail "the virtual X server did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# A new player starts straight in level 1.
"$exe" --data-dir "$tmp/data" --size 540x960 --bot-advice >"$tmp/advice" 2>"$tmp/log" &
gpid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Morvu$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no game window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

press_drag_release() {
  local fx=$1 fy=$2 tx=$3 ty=$4
  xdotool mousemove --window "$window" "$fx" "$fy"
  sleep 0.05
  xdotool mousedown 1
  sleep 0.1
  xdotool mousemove --window "$window" $(((fx + tx) / 2)) $(((fy + ty) / 2))
  sleep 0.1
  xdotool mousemove --window "$window" "$tx" "$ty"
  sleep 0.25
  xdotool mouseup 1
}

open=
shots=0
done_lines=0
deadline=$((SECONDS + 150))
while [ -z "$open" ] && [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$gpid" 2>/dev/null || fail "the game ended early"
  total=$(wc -l <"$tmp/advice")
  if [ "$total" -le "$done_lines" ]; then sleep 0.05; continue; fi
  line=$(sed -n "$((done_lines + 1))p" "$tmp/advice")
  done_lines=$((done_lines + 1))
  read -r word kind a b c d <<<"$line"
  [ "$word" = advice ] || continue
  case "$kind" in
    aim) press_drag_release "$a" "$b" "$c" "$d"; shots=$((shots + 1)) ;;
    tap) xdotool mousemove --window "$window" "$a" "$b" click 1 ;;
    back) xdotool key Escape ;;
    map) open=${a#open=} ;;
  esac
done

[ -n "$open" ] || fail "the map did not show within the time after $shots shots"
grep -q "Level won" "$tmp/log" || fail "level 1 was not won"
[ "$open" = 2 ] || fail "the map shows level $open as the last open level, not 2"
# The first level's record in the main group's status file.
first=$(grep -o '"winCount":[0-9]*' "$tmp/data/LD_Main" 2>/dev/null | head -1)
[ -n "$first" ] && [ "${first#*:}" -ge 1 ] || fail "the data folder holds no win of level 1 (${first:-no status file})"
# Closing the window saves; level 2 then stays open for the next start.
kill -TERM "$gpid"
for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.05; done
wait "$gpid" 2>/dev/null
gpid=
second=$(grep -o '"unlock":[0-9]*' "$tmp/data/LD_Main" | sed -n 2p)
[ "${second#*:}" = 1 ] || fail "level 2 is not open in the data folder after the game closed ($second)"
echo "window play test: level 1 won with $shots shots through the X server; the map shows level 2 open"
