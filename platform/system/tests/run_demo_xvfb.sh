#!/bin/sh
# Runs the platform layer's demo under Xvfb with its screenshot check; skips (77) when there is
# no xvfb-run on the machine.
demo="$1"
shots="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
mkdir -p "$shots" || exit 1
SDL_VIDEODRIVER=x11 exec xvfb-run -a -s "-screen 0 1024x768x24" "$demo" --check "$shots"
