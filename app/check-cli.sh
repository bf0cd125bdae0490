#!/usr/bin/env bash
# Runs the game executable the way players and scripts do and checks what it answers.
# Usage: check-cli.sh path/to/morvu
set -uo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Exit code of a run, with its stdout and stderr kept in $tmp/out and $tmp/err.
run() { "$exe" "$@" >"$tmp/out" 2>"$tmp/err"; echo $?; }

# Width and height from the header of a PNG file, or nothing when it is not one.
png_size() {
    local sig
    sig=$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')
    [ "$sig" = "89504e470d0a1a0a" ] || return 1
    echo "$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')x$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')"
}

[ "$(run --help)" = 0 ] && grep -q "^Usage: morvu" "$tmp/out" || fail "--help"

for bad in "--bogus" "--frames" "--frames abc" "--frames -1" "--screenshot" "--data-dir" "--size" "--size 10x10" \
           "--size 540" "--art-showcase" "--art-showcase shop" "--bot" "--rescue" "--level 1 --seed 3" \
           "--level 1 --runs 2" "--level 1 --bot --runs 0" "--level 1 --bot --seed -1" "--level 1 --record x.json" \
           "--replay" "--replay $tmp/no-such-log.json" "--level 1 --bot --replay x.json"; do
    # shellcheck disable=SC2086
    code=$(run $bad)
    lines=$(wc -l <"$tmp/err")
    [ "$code" = 2 ] && [ "$lines" = 1 ] || fail "'$bad' gave exit $code with $lines error lines"
done

[ "$(run --headless --frames 5 --data-dir "$tmp/data")" = 0 ] || fail "headless frames"
[ -d "$tmp/data" ] || fail "data folder not created"

[ "$(SDL_VIDEODRIVER=offscreen run --headless --frames 3 --screenshot "$tmp/headless.png")" = 0 ] || fail "headless screenshot run"
[ "$(png_size "$tmp/headless.png")" = "540x960" ] || fail "headless screenshot is not a 540x960 PNG"

[ "$(SDL_VIDEODRIVER=offscreen run --frames 2 --size 540x960 --data-dir "$tmp/data" --screenshot "$tmp/window.png")" = 0 ] ||
    fail "windowed screenshot run: $(cat "$tmp/err")"
[ "$(png_size "$tmp/window.png")" = "540x960" ] || fail "windowed screenshot is not a 540x960 PNG"

# Without a size the window takes 0.9 of the display's height and 0.5625 of that as its width.
[ "$(SDL_VIDEODRIVER=offscreen run --frames 3 --data-dir "$tmp/data" --screenshot "$tmp/auto.png")" = 0 ] ||
    fail "windowed run without a size: $(cat "$tmp/err")"
size=$(png_size "$tmp/auto.png")
w=${size%x*} h=${size#*x}
[ -n "$size" ] && [ "$w" = $((h * 5625 / 10000)) ] || fail "window of $size is not 0.5625 as wide as high"

# The desktop configuration beside the data folder can fix the window's size.
mkdir -p "$tmp/Config"
echo '{"autoResolution":false,"windowWidth":600,"windowHeight":800}' >"$tmp/Config/config.json"
[ "$(SDL_VIDEODRIVER=offscreen run --frames 3 --data-dir "$tmp/data" --screenshot "$tmp/fixed.png")" = 0 ] ||
    fail "windowed run with a configured size: $(cat "$tmp/err")"
[ "$(png_size "$tmp/fixed.png")" = "600x800" ] || fail "configured window is $(png_size "$tmp/fixed.png"), not 600x800"

[ "$(SDL_VIDEODRIVER=offscreen run --headless --frames 1 --size 1080x1920 --art-showcase map --screenshot "$tmp/map.png")" = 0 ] \
    || fail "art showcase run: $(cat "$tmp/err")"
[ "$(png_size "$tmp/map.png")" = "1080x1920" ] || fail "art showcase screenshot is not a 1080x1920 PNG"

[ "$(run --headless --frames 1 --screenshot "$tmp/missing/dir/shot.png")" = 1 ] || fail "unwritable screenshot reported as success"

# The level bot: one line per run, and its record plays back to the same end.
[ "$(SDL_VIDEODRIVER=offscreen run --headless --bot --level 2 --seed 5 --runs 2 --record "$tmp/log.json" \
     --data-dir "$tmp/bot")" = 0 ] || fail "bot run: $(cat "$tmp/out" "$tmp/err" | tail -5)"
[ "$(grep -c '^run [12]/2 group=0 level=2 seed=[56] result=won shots_used=[0-9]* shots_left=[0-9]* score=[0-9]* stars=[0-3] frames=[0-9]* wall_ms=' "$tmp/out")" = 2 ] ||
    fail "bot lines: $(cat "$tmp/out")"
first=$(head -1 "$tmp/out" | sed 's/ wall_ms=.*//; s/^run 1\/2/run 1\/1/')
[ "$(SDL_VIDEODRIVER=offscreen run --headless --replay "$tmp/log.json" --data-dir "$tmp/replay")" = 0 ] &&
    grep -q "^replay ends as recorded" "$tmp/out" || fail "replay: $(cat "$tmp/out")"
[ "$(head -1 "$tmp/out" | sed 's/ wall_ms=.*//')" = "$first" ] || fail "replayed run differs: $(head -1 "$tmp/out") / $first"
sed 's/"score": [0-9]*/"score": 1/' "$tmp/log.json" >"$tmp/changed.json"
[ "$(SDL_VIDEODRIVER=offscreen run --headless --replay "$tmp/changed.json" --data-dir "$tmp/replay2")" = 1 ] &&
    grep -q "^replay DIFFERS" "$tmp/out" || fail "a replay that ends otherwise than its log was not reported"
echo '{"events": 3}' >"$tmp/broken.json"
[ "$(run --headless --replay "$tmp/broken.json")" = 2 ] && grep -q '"events" is not a list' "$tmp/err" ||
    fail "a broken log was not refused: $(cat "$tmp/err")"

[ "$failures" = 0 ] && echo "morvu command line: all checks passed"
exit "$failures"
