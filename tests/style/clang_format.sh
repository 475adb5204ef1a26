#!/usr/bin/env bash
# Checks that every C and C++ file of the tree (*.c, *.cpp, *.h) is as the
# root's .clang-format lays it out; tables whose shape carries meaning stand
# between "// clang-format off" and "// clang-format on". The tree was
# formatted with clang-format 14 (Debian 12), and another major version
# may break lines otherwise, so with one the check is skipped, as it is
# without clang-format (exit code 77).
#   tests/style/clang_format.sh SOURCE_FOLDER
set -uo pipefail
ROOT=$1
FORMATTED_WITH=14

# The files as paths from the source folder: those git holds and those it
# would add; every file but the build folders' where the tree is no git
# checkout.
candidate_files() {
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$ROOT" ls-files --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h'
  else
    (cd "$ROOT" && find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
  fi
}

if ! command -v clang-format >/dev/null 2>&1; then
  echo "skipped: clang-format is not installed (scripts/install-deps installs it)"
  exit 77
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [[ $version != "$FORMATTED_WITH" ]]; then
  echo "skipped: clang-format $version is not $FORMATTED_WITH, the version the tree is formatted with"
  exit 77
fi
cd "$ROOT" || exit 1
mapfile -t files < <(candidate_files | sort -u | while IFS= read -r file; do [[ -f $file ]] && echo "$file"; done)
if ((${#files[@]} == 0)); then
  echo "FAIL: no C or C++ file found under $ROOT"
  exit 1
fi
echo "clang-format $version over ${#files[@]} files"
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "FAIL: the files above are not as .clang-format lays them out (clang-format -i FILE mends one)"
  exit 1
fi
echo "ok: every file is formatted"
