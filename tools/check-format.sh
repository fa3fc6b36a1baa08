#!/usr/bin/env bash
# Fails when a C++ file is not as clang-format (with .clang-format) writes it,
# or when a text file ends a line in white space, and shows where.
# --fix rewrites the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."

# The files git knows of or would add, as they are in the working tree.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
  mapfile -t files < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f -print | sed 's|^\./||')
fi
sources=()
texts=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  texts+=("$file")
  case "$file" in *.cpp | *.h) sources+=("$file") ;; esac
done
# Text files that end a line in white space; grep -I passes over binary ones.
mapfile -t spaced < <(grep -Il '[[:space:]]$' "${texts[@]}" || true)

if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
  [ ${#spaced[@]} -eq 0 ] || sed -i 's/[[:space:]]*$//' "${spaced[@]}"
  exit 0
fi

status=0
mapfile -t unformatted < <(clang-format --dry-run "${sources[@]}" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do
  clang-format "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" - || true
  status=1
done
for file in "${spaced[@]}"; do
  grep -n '[[:space:]]$' "$file" | sed "s|^|$file: white space at the end of line |"
  status=1
done
[ $status = 0 ] || echo "The formatting differs; tools/check-format.sh --fix rewrites the files." >&2
exit $status
