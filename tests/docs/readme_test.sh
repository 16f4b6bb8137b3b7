#!/usr/bin/env bash
# The README says what the programs and scripts are: its usage block of
# ondix-batch is the program's --help word for word, and its layout table
# names every script under tools/.
#   readme_test.sh README.md ONDIX_BATCH TOOLS_DIR
set -euo pipefail
readme=$1
batch=$2
tools=$3
fail() { echo "FAILED: $*" >&2; exit 1; }

# The fenced block that begins with the usage line, without its fences.
block=$(awk '/^```/ { if (inside) exit; fence = 1; next }
             fence && /^Usage: ondix-batch / { inside = 1 }
             { fence = 0 }
             inside' "$readme")
[ -n "$block" ] || fail "no usage block of ondix-batch in $readme"
diff -u <(printf '%s\n' "$block") <("$batch" --help | sed '${/^$/d}') ||
    fail "the README's usage block is not ondix-batch --help"

# The layout table's row of tools/ names each script there.
row=$(grep -E '^\| `tools/` \|' "$readme") || fail "no row of tools/ in the layout table"
for script in "$tools"/*.sh; do
    name=$(basename "$script")
    grep -qF "\`$name\`" <<<"$row" || fail "the layout table does not name tools/$name"
done
echo "README: usage block as --help, $(ls "$tools"/*.sh | wc -l) scripts of tools/ named"
