#!/bin/sh
# Starts the program where its temporary folder cannot be made: it must end at once with a
# non-zero status and say why on the standard error it was started with.
program="$1"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/not-a-folder"
XDG_RUNTIME_DIR="$scratch/not-a-folder" SDL_VIDEODRIVER=offscreen "$program" \
    >"$scratch/out" 2>"$scratch/err"
status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL the program ended with status 0"
    exit 1
fi
if ! grep -qF "Can't open file 'AppLog.log'" "$scratch/err"; then
    echo "FAIL the standard error does not say why:"
    cat "$scratch/err"
    exit 1
fi
echo "ok   status $status: $(cat "$scratch/err")"
