# shellcheck shell=bash
# What scripts/fuzz makes of one fuzzer's run: which inputs it left are
# failures, kept as text in the regression corpus, and whether the run
# failed. Sourced by scripts/fuzz, and by the tests with made-up runs.

# Hex text of a file, 32 bytes a line.
to_hex() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | fold -w 96 | sed 's/^ //'; echo; }
# Bytes of a hex text file (comment lines begin with #).
from_hex() { printf '%b' "$(grep -v '^#' "$1" | tr -d ' \t\r\n' | sed 's/../\\x&/g')"; }

# The whole seconds that libFuzzer gave the slow unit written to file $2 in
# log $1.
slow_unit_seconds() {
  awk -v file="$2" '/^Slowest unit: [0-9]+ s:/ { seconds = $3 } /Test unit written to / && $NF == file { print seconds; exit }' "$1"
}

# Keeps the failing inputs of one run as hex text in folder $5 and says what
# it kept or passed over. A crash, a leak, an out-of-memory or a time-out is
# a failure; a slow unit under the time-out of $6 seconds is only reported,
# since a busy machine makes them. A fuzzer that ended with a status other
# than 0 ($4) and left no input failed too. Returns 1 when the run failed.
#   keep_findings TARGET LOG ARTIFACT_FOLDER ENDED REGRESSION_FOLDER TIMEOUT
keep_findings() {
  local name=$1 log=$2 artifacts=$3 ended=$4 regression=$5 timeout=$6
  local artifact seconds kept kept_one=0
  for artifact in "$artifacts"/*; do
    [[ -e $artifact ]] || continue
    if [[ $(basename "$artifact") == slow-unit-* ]]; then
      seconds=$(slow_unit_seconds "$log" "$artifact")
      if ((${seconds:-0} < timeout)); then
        echo "  slow unit of ${seconds:-?} s, under the time-out of $timeout s: not kept ($artifact)"
        continue
      fi
    fi
    kept_one=1
    mkdir -p "$regression"
    kept=$regression/$(basename "$artifact").hex
    { echo "# $(basename "$artifact"), found by scripts/fuzz on $(date -u +%Y-%m-%d)"; to_hex "$artifact"; } >"$kept"
    echo "  kept $kept (the log is $log)"
  done
  if ((ended != 0 && !kept_one)); then
    echo "  fuzz_$name ended with status $ended and left no input (the log is $log)"
    return 1
  fi
  return $((kept_one))
}
