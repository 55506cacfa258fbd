#!/bin/sh
# check-no-webengine.sh PLUGIN PROGRAM...
# The web engine is a plugin that WebView loads when the first page is shown: the plugin links Qt WebEngine, and no
# program may, directly or through another library (ldd lists both).
set -eu
plugin="$1"
shift
if ! ldd "$plugin" | grep -q 'libQt6WebEngine'; then
    echo "ldd shows no Qt WebEngine library in the plugin $plugin: this check could not see one anywhere" >&2
    exit 1
fi
status=0
for program in "$@"; do
    if ldd "$program" | grep 'libQt6WebEngine'; then
        echo "$program links the web engine" >&2
        status=1
    fi
done
[ "$status" -ne 0 ] || echo "No Qt WebEngine library in any of the $# programs checked"
exit "$status"
