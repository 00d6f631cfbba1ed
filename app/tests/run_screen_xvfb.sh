#!/bin/sh
# Runs the application's screen check under Xvfb in a scratch temporary folder, then checks
# the application log it left; skips (77) when there is no xvfb-run on the machine.
check="$1"
shots="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
mkdir -p "$shots" || exit 1
run=$(mktemp -d) || exit 1
chmod 700 "$run"
trap 'rm -rf "$run"' EXIT
XDG_RUNTIME_DIR="$run" XDG_DATA_HOME="$run/data" XDG_CONFIG_HOME="$run/config" \
SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x768x24" "$check" "$shots" || exit 1
log="$run/quillmark/AppLog.log"
status=0
for line in "Session started." "Product: Quillmark Mac Sorvel 2D/3D v4.0.907" "Session Closed."; do
    if grep -qF "$line" "$log"; then
        echo "ok   AppLog.log holds \"$line\""
    else
        echo "FAIL AppLog.log lacks \"$line\""
        status=1
    fi
done
exit $status
