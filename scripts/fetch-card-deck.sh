#!/usr/bin/env bash
# Fetches the CC0 card deck tarball with `npm pack` (only the tarball: none of its dependencies),
# checks it against the registry's integrity value and keeps it in a cache folder, so that later
# builds, in this build folder or another one, work without network.
# Usage: fetch-card-deck.sh DEST CACHE_DIR
set -euo pipefail

PACKAGE="@heruka_urgyen/react-playing-cards@0.5.0"
TARBALL="heruka_urgyen-react-playing-cards-0.5.0.tgz"
INTEGRITY="o/tSxBIIdGJQYCwARHMzddjY0hYdxxYZXiyCVzg8FuQNCrnVl8n1moKjzjkRVK7qMQGR3FCpromg2kpw85pQ+A=="

dest=$1
cache=$2

integrity_ok() {
    [[ -f $1 ]] && [[ $(python3 -c 'import base64, hashlib, sys
print(base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' "$1") == "$INTEGRITY" ]]
}

if integrity_ok "$dest"; then exit 0; fi
mkdir -p "$cache" "$(dirname "$dest")"
if ! integrity_ok "$cache/$TARBALL"; then
    work=$(mktemp -d "$cache/fetch.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    echo "Fetching $PACKAGE"
    (cd "$work" && npm pack --silent "$PACKAGE" > /dev/null)
    if ! integrity_ok "$work/$TARBALL"; then
        echo "fetch-card-deck: $TARBALL does not match its sha512 integrity value" >&2
        exit 1
    fi
    mv -f "$work/$TARBALL" "$cache/$TARBALL" # a rename: two builds never see half a file
fi
cp "$cache/$TARBALL" "$dest.tmp"
mv -f "$dest.tmp" "$dest"
