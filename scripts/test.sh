#!/bin/sh
# Installs what is missing, builds and runs the whole test suite.
#   scripts/test.sh                 plain build in build/
#   scripts/test.sh asan            -fsanitize=address,undefined in build-asan/
#   scripts/test.sh tsan            -fsanitize=thread in build-tsan/ (threaded tests only)
# The three builds are the presets of CMakePresets.json.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
kind="${1:-plain}"
case "$kind" in
    plain|asan|tsan) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake --preset "$kind" >/dev/null
cmake --build --preset "$kind" --parallel
ctest --preset "$kind"
