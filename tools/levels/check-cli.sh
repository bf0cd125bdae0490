#!/usr/bin/env bash
# Runs the level tool on hostile sources the way the build does and checks its exit codes and messages.
# Usage: check-cli.sh path/to/levels
set -uo pipefail
exe=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$tmp/src/main"
echo '{"bubbles":[{"pos":{"x":0,"y":0},"kindType":1,"color":1}],"ballCount":5,"scores":[10,20,30],"bubbleColors":[1]}' \
    >"$tmp/src/main/level_001.json"

# A manifest member of the wrong type: the file and the member are named, exit 1, nothing written.
echo '{"groups":[{"name":5,"folder":"main"}]}' >"$tmp/src/archive.json"
"$exe" pack "$tmp/src" "$tmp/out.bundle" >"$tmp/out" 2>"$tmp/err"
code=$?
[ "$code" = 1 ] || fail "wrong-typed member gave exit $code"
grep -qF "$tmp/src/archive.json: group 0: \"name\" is not a text: 5" "$tmp/err" || fail "wrong-typed member not named: $(cat "$tmp/err")"
[ ! -e "$tmp/out.bundle" ] || fail "an archive was written"

echo '{"groups":[{"name":"Main","folder":"main","rescueMode":"yes"}]}' >"$tmp/src/archive.json"
"$exe" pack "$tmp/src" "$tmp/out.bundle" >"$tmp/out" 2>"$tmp/err"
code=$?
[ "$code" = 1 ] && grep -qF '"rescueMode" is not true or false' "$tmp/err" || fail "string flag gave exit $code: $(cat "$tmp/err")"

# A level nested fifty thousand deep is refused, not a crash.
head -c 50000 /dev/zero | tr '\0' '[' >"$tmp/deep.json"
"$exe" validate "$tmp/deep.json" >"$tmp/out" 2>"$tmp/err"
code=$?
[ "$code" = 1 ] && grep -qF "nested deeper than" "$tmp/out" || fail "deep level gave exit $code"

echo '{"groups":[{"name":"Main","folder":"main"}]}' >"$tmp/src/archive.json"
"$exe" pack "$tmp/src" "$tmp/out.bundle" >"$tmp/out" 2>"$tmp/err" || fail "a good source did not pack: $(cat "$tmp/err")"

[ "$failures" = 0 ] && echo "levels command line: all checks passed"
exit "$failures"
