#!/usr/bin/env bash
# Error codes by their names: no call of NewError in the library or the
# programs passes a bare number as its code (screen/errors.h names them all).
#   check_error_codes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
folders=()
for folder in platform matrix screen plot charts spline windows demo cli tools; do
  [ -d "$folder" ] && folders+=("$folder")
done
find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 perl -0777 -ne '
  while (/\bNewError\s*\(((?:[^;()]|\((?1)\))*),\s*(\d+)\s*\)/g) {
    my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
    print "$ARGV:$line: NewError with the bare code $2 (use its name from screen/errors.h)\n";
    $found = 1;
  }
  END { exit($found ? 1 : 0) }'
