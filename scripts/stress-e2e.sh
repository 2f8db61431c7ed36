#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# stress-e2e.sh [RUNS] [SUITE...]: runs the video end-to-end suites RUNS times
# each (20 by default) beside a two-core CPU load (stress-ng), one run at a
# time, and prints how many runs of each passed. Not part of ./test: it is how
# the video path is shown to hold on a busy machine. Needs a dev build
# (./test or cmake --build --preset dev). A failing run's output is kept under
# build/dev/stress-e2e/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
shift || true
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(e2e_test_pointer e2e_test_tour e2e_test_video_audio)
command -v stress-ng >/dev/null || bash scripts/deps.sh
logs=build/dev/stress-e2e
mkdir -p "$logs"

stress-ng --cpu 2 --timeout 0 >/dev/null 2>&1 &
load=$!
trap 'kill $load 2>/dev/null; wait $load 2>/dev/null || true' EXIT

declare -A passed
for suite in "${suites[@]}"; do
  passed[$suite]=0
  for run in $(seq 1 "$runs"); do
    if ctest --test-dir build/dev -R "^${suite}\$" --output-on-failure >"$logs/$suite.$run.log" 2>&1; then
      passed[$suite]=$((passed[$suite] + 1))
      rm -f "$logs/$suite.$run.log"
      echo "$suite run $run: passed"
    else
      echo "$suite run $run: FAILED (see $logs/$suite.$run.log)"
    fi
  done
done
echo
failed=0
for suite in "${suites[@]}"; do
  echo "$suite: ${passed[$suite]} of $runs passed under load"
  [ "${passed[$suite]}" -eq "$runs" ] || failed=1
done
exit $failed
