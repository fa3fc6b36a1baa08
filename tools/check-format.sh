#!/usr/bin/env bash
# Fails when a C++ file is not as clang-format (with .clang-format) writes it,
# when a text file ends a line in white space, or when a source of src/ or
# tests/ includes a file by a path that climbs ("../"), and shows where.
# --fix rewrites the files instead; a climbing include it leaves to be
# mended by hand.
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

# The layers are reached by their folder's name ("run/BatchRun.h"), from the
# include folders the build gives each layer: a path relative to the file
# would reach a layer above and pass the build's check of the layers.
layered=()
for file in "${sources[@]}"; do
  case "$file" in src/* | tests/*) layered+=("$file") ;; esac
done
mapfile -t climbing < <([ ${#layered[@]} -eq 0 ] ||
  grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\.\./' "${layered[@]}" || true)
for line in "${climbing[@]}"; do
  echo "$line: an include that climbs with \"../\"; name the layer's folder instead"
done

if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
  [ ${#spaced[@]} -eq 0 ] || sed -i 's/[[:space:]]*$//' "${spaced[@]}"
  exit $((${#climbing[@]} > 0))
fi

status=$((${#climbing[@]} > 0))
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
