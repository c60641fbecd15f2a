#!/usr/bin/env bash
# Every parameterised suite names its cases: a case that a test program lists
# under its bare index (the third case of a suite as
# "Tokens/KeyScriptParse.GivesTheSteps/2") was instantiated without a name
# generator (tests/support/case_names.h).
#   check_test_names.sh TEST_PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
  listing=$("$program" --gtest_list_tests)
  suite=""
  declare -A seen=()
  while IFS= read -r line; do
    if [[ $line != " "* ]]; then
      suite=${line%% *}
    elif [[ $line =~ ^\ +([^ ]+)/([^ /]+)(\ |$) ]]; then
      test="$suite${BASH_REMATCH[1]}"
      case_name=${BASH_REMATCH[2]}
      index=${seen[$test]:-0}
      seen[$test]=$((index + 1))
      if [ "$case_name" = "$index" ]; then
        echo "$(basename "$program"): $test/$case_name has no name (give its suite a name generator)"
        status=1
      fi
    fi
  done <<<"$listing"
  unset seen
done
exit $status
