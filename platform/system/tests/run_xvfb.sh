#!/bin/sh
# Runs a test program under a fresh Xvfb display; skips (77) when there is no xvfb-run.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
