#!/bin/sh
# Installs what is missing, builds and runs the whole test suite.
#   scripts/test.sh                 plain build in build/
#   scripts/test.sh asan            -fsanitize=address,undefined in build-asan/
#   scripts/test.sh tsan            -fsanitize=thread in build-tsan/ (threaded tests only)
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
kind="${1:-plain}"
case "$kind" in
    plain) dir=build; sanitize="" ;;
    asan)  dir=build-asan; sanitize="address,undefined" ;;
    tsan)  dir=build-tsan; sanitize="thread" ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja -DVORN_SANITIZE="$sanitize" >/dev/null
cmake --build "$dir" --parallel
if [ "$kind" = tsan ]; then
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$(pwd)/tests/tsan.supp"
    ctest --test-dir "$dir" --output-on-failure --parallel 8 -L threads
else
    ctest --test-dir "$dir" --output-on-failure --parallel 8
fi
