#!/usr/bin/env bash
# The folders depend on each other one way only:
#   platform <- screen <- plot <- charts, spline, windows <- demo, cli, tools
# and the matrices on the platform and on plot/data_hooks.h alone (the plot
# engine reads them through its hooks; only the programs name them). Every
# include line of the folders is checked: an include of a higher folder, or of
# a folder beside it on the same level, is reported with its file and line.
#   check_layering.sh SOURCE_DIR
set -euo pipefail
cd "$1"

level_of() {
  case $1 in
    platform) echo 0 ;;
    screen) echo 1 ;;
    plot) echo 2 ;;
    matrix | charts | spline | windows) echo 3 ;;
    demo | cli | tools) echo 4 ;;
    *) echo "" ;;
  esac
}

folders=()
for folder in platform matrix screen plot charts spline windows demo cli tools; do
  [ -d "$folder" ] && folders+=("$folder")
done
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]'
status=0
report() {
  echo "$1: includes $2 ($3)"
  status=1
}

while IFS= read -r -d '' file; do
  from=${file%%/*}
  from_level=$(level_of "$from")
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    [[ $line =~ $include_line ]] || continue
    included=${BASH_REMATCH[1]}
    where="$file:$line_number"
    if [ "$included" = "lumaplot.h" ]; then
      [ "$from_level" -ge 4 ] || report "$where" "$included" "the umbrella header is for programs"
      continue
    fi
    path=${included#lumaplot/}
    to=${path%%/*}
    [ "$path" != "$to" ] || continue # a header of its own folder, or the system's
    to_level=$(level_of "$to")
    [ -n "$to_level" ] || continue
    [ "$to" != "$from" ] || continue
    if [ "$from" = matrix ]; then
      if [ "$to" != platform ] && [ "$path" != plot/data_hooks.h ]; then
        report "$where" "$included" "the matrices need the platform and plot/data_hooks.h only"
      fi
    elif [ "$to" = matrix ] && [ "$from_level" -lt 4 ]; then
      report "$where" "$included" "only the programs use the matrices directly"
    elif [ "$to_level" -gt "$from_level" ]; then
      report "$where" "$included" "$to is above $from"
    elif [ "$to_level" -eq "$from_level" ]; then
      report "$where" "$included" "$to and $from are side by side"
    fi
  done <"$file"
done < <(find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0)
exit $status
