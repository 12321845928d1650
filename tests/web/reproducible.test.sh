#!/usr/bin/env bash
# Two builds of the same sources serve the same bytes: links the browser game again from the
# same objects (the content package is made again too), assembles each link into a folder of
# its own and compares every file. A random id, a time stamp or a path written into an output
# fails here; it would give the offline copy a new version, and returning players a new
# download, on every build.
#   tests/web/reproducible.test.sh <web build folder> <scratch folder>
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:?usage: reproducible.test.sh <web build folder> <scratch folder>}
scratch=${2:?usage: reproducible.test.sh <web build folder> <scratch folder>}
out=$build/apps/pinbridge

link() {
    rm -f "$out"/pinbridge-web.{js,wasm,data}
    cmake --build "$build" --target pinbridge-web >/dev/null
    node web/tools/assemble.mjs "$out" "$scratch/$1" >/dev/null
}
link first
link second
# Each file that differs with its first differing byte, and any file only one of them holds.
if ! diff -rq "$scratch/first" "$scratch/second" >/dev/null; then
    (cd "$scratch/first" && find . -type f | sort) | while read -r file; do
        cmp "$scratch/first/$file" "$scratch/second/$file" >&2 || true
    done
    diff -rq "$scratch/first" "$scratch/second" | grep '^Only in' >&2 || true
    echo "reproducible: two links of the same sources gave different files (above)" >&2
    exit 1
fi
echo "reproducible: two links of the same sources give the same $(find "$scratch/first" -type f | wc -l) files"
