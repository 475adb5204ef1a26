#!/usr/bin/env bash
# Runs shellcheck over every shell file under scripts/ and tests/: those
# named *.sh and those whose first line runs them with bash or sh. A
# finding of any severity fails. The helpers that the window tests source
# are also followed from the scripts that source them (.shellcheckrc), so
# that a variable set in one and read in the other counts as used. Exit
# code 77 (skipped) when shellcheck is not installed.
#   tests/style/shellcheck.sh SOURCE_FOLDER
set -uo pipefail
ROOT=$1

# The files under scripts/ and tests/, as paths from the source folder:
# those git holds and those it would add (a new script is checked before
# its first commit); every file where the tree is no git checkout.
candidate_files() {
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$ROOT" ls-files --cached --others --exclude-standard -- scripts tests
  else
    (cd "$ROOT" && find scripts tests -type f)
  fi
}

# Whether the file $1 is a shell file: by its name, or by its first line
# where it has no extension to tell.
is_shell_file() {
  local first=
  [[ $1 == *.sh ]] && return 0
  IFS= read -r first <"$ROOT/$1" 2>/dev/null
  [[ $first =~ ^#!.*[/[:space:]](ba)?sh([[:space:]]|$) ]]
}

shell_files() {
  local file
  # A file git still holds may be gone from the working tree.
  candidate_files | sort -u | while IFS= read -r file; do
    [[ -f $ROOT/$file ]] && is_shell_file "$file" && echo "$file"
  done
}

if ! command -v shellcheck >/dev/null 2>&1; then
  echo "skipped: shellcheck is not installed (scripts/install-deps installs it)"
  exit 77
fi
mapfile -t files < <(shell_files)
if ((${#files[@]} == 0)); then
  echo "FAIL: no shell file found under $ROOT/scripts or $ROOT/tests"
  exit 1
fi
echo "shellcheck $(shellcheck --version | awk '/^version:/ {print $2}') over ${#files[@]} files"
cd "$ROOT" || exit 1
if ! shellcheck --severity=style --format=gcc "${files[@]}"; then
  echo "FAIL: shellcheck has findings (above)"
  exit 1
fi
echo "ok: no findings"
