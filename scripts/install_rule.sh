#!/usr/bin/env bash
# Installs the mouse rule from this tree and applies it to the mice plugged in
# now: udev reloads its rules and runs them again over the input nodes, so
# logind hands the user at the seat read access without a replug.
set -euo pipefail
rule=$1
target=$2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing $rule as $target (read and write access to mice for the user at the seat)"
$sudo install -D -m 0644 "$rule" "$target"
$sudo udevadm control --reload
$sudo udevadm trigger --subsystem-match=input --action=change
echo "Done: Kestovan can now read the mice of whoever is logged in at this seat."
