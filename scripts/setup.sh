#!/usr/bin/env bash
# Installs the Debian packages Quillmark needs; does nothing when they are all present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
list="$here/packages.txt"
# Written once every package of the list was found installed: newer than the list and than
# the package database, it answers without asking dpkg again.
stamp="$root/.cache/setup.stamp"
status=/var/lib/dpkg/status
if [[ -f "$stamp" && "$stamp" -nt "$list" && ( ! -e "$status" || "$stamp" -nt "$status" ) ]]; then
  exit 0
fi
mapfile -t wanted < <(grep -v '^\s*#' "$list" | grep -v '^\s*$')

missing=()
for p in "${wanted[@]}"; do
  status_of=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status_of" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  mkdir -p "$(dirname "$stamp")" && touch "$stamp" 2>/dev/null || true
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install packages" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
