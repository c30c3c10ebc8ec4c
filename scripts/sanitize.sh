#!/usr/bin/env bash
# The second CI pass: builds the project with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (without benchmarks, at -O1)
# together with the libFuzzer targets, then runs the whole suite and the
# bounded fuzz runs there. Any sanitizer report fails the test that caused it,
# also from the korvel-cli and korvel-radiosim processes the tests start.
# Extra arguments go to ctest (e.g. -R tst_cli).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=install-missing.sh
source scripts/install-missing.sh

# clang and its sanitizer and libFuzzer runtimes.
PACKAGES=(clang libclang-rt-dev)
install_missing "${PACKAGES[@]}"

if [[ ! -f build-asan/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DKORVEL_SANITIZE=ON -DKORVEL_FUZZ=ON -DKORVEL_BUILD_BENCH=OFF
fi
cmake --build build-asan --parallel "$(nproc)"

# Exported, so that every program a test starts runs under the same rules.
# A report exits with 66: the default, 1, is also korvel-cli's exit status for
# a refused command, and a test that expects that refusal would not notice.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:exitcode=66:print_summary=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=66"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure --no-tests=error --timeout 600 "$@"
