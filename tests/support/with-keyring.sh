#!/usr/bin/env bash
# Runs a command against a private, unlocked gnome-keyring. Start it under its own session bus:
#   dbus-run-session -- tests/support/with-keyring.sh COMMAND [ARGS...]
# HOME and the XDG directories point into a temporary directory, so no real keyring is read or written. The daemon
# leaves when the private bus does.
set -euo pipefail

if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    echo "with-keyring.sh: no session bus; run it under dbus-run-session" >&2
    exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The password on stdin creates and unlocks the login keyring; the daemon prints the variables clients need.
while IFS= read -r line; do
    [[ "$line" == *=* ]] && export "${line?}"
done < <(echo -n "test-keyring" | gnome-keyring-daemon --daemonize --unlock --components=secrets)

"$@"
