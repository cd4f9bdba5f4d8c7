#!/usr/bin/env bash
# Installs what is missing, builds ZHILMER with warnings as errors and runs
# the whole test suite headless; then builds it again with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs the tests once more there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DZHILMER_WERROR=ON
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure -j2 --timeout 900

# The sanitizer pass. The build-time tools (resource generator, screenshot
# tool, help finisher, icon) run under the sanitizers as they build. The tests
# labelled "office" only drive LibreOffice over files already checked above,
# so they are left out here.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZHILMER_WERROR=ON -DZHILMER_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan"
cd "$root/build-asan"
ctest --output-on-failure -j2 --timeout 900 --label-exclude office
