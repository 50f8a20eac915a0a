#!/bin/sh
# Fuzzes the tape file reader with libFuzzer for a bounded time.
#   scripts/fuzz.sh [seconds]     default 60
# Needs clang++ with its fuzzer runtime (VORN_FUZZ=1 sh scripts/deps.sh).
# Exits non-zero on any crash; the crashing input is kept in build-fuzz/.
set -e
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --parallel 4

corpus="$work/corpus"
mkdir "$corpus"
printf '# tape\n01234567890\n' >"$corpus/comment"
printf '01234567890\r\n98765432109\r\n' >"$corpus/crlf"
printf '0123456789\n\n12345\n#\n 1a34567890x\n' >"$corpus/faults"
printf '12345678901' >"$corpus/no-line-feed"
printf '123\000567\377901\n' >"$corpus/binary"

status=0
"$out/fuzz_tape_file" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -max_len=200000 -artifact_prefix="$out/" -print_final_stats=1 "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "fuzz: the tape file reader failed (status $status); see $out/" >&2
fi
exit "$status"
