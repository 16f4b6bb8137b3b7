#!/usr/bin/env bash
# Checks that every C++ file follows the checked-in .clang-format, or, with
# --fix, formats them in place. Installs clang-format when it is missing.
#
#   bash tools/format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
install_packages clang-format

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  echo "format: these files differ from .clang-format (bash tools/format.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
