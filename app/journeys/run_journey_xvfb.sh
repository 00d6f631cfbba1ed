#!/bin/sh
# Runs a journey program under an X server of its own (a 1600 x 1000 screen, 800 x 600 for the
# suite NarrowScreenJourney) with private runtime, data and configuration folders; skips (77)
# when there is no xvfb-run on the machine. Listing the tests needs no display.
program="$1"
shift
case " $* " in
*" --gtest_list_tests "*) exec "$program" "$@" ;;
esac
screen=1600x1000x24
case " $* " in
*" --gtest_filter=NarrowScreenJourney."*) screen=800x600x24 ;;
esac
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi
run=$(mktemp -d) || exit 1
chmod 700 "$run"
trap 'rm -rf "$run"' EXIT
# The server does not reset when a journey's last connection closes, so the next journey of the
# same run finds it at once. xvfb-run -a takes the first display number without a lock file; two runs starting together
# can take the same one, and the later server then fails to start. Such a run is tried again;
# the marker tells a server that never started from a journey that failed.
tries=0
while :; do
    rm -f "$run/started"
    XDG_RUNTIME_DIR="$run" XDG_DATA_HOME="$run/data" XDG_CONFIG_HOME="$run/config" \
    XDG_CACHE_HOME="$run/cache" \
    SDL_VIDEODRIVER=x11 xvfb-run -a -e "$run/xvfb.log" -s "-screen 0 $screen -noreset" \
        sh -c 'touch "$0" && exec "$@"' "$run/started" "$program" "$@"
    status=$?
    [ -f "$run/started" ] && exit $status
    tries=$((tries + 1))
    if [ $tries -ge 5 ]; then
        echo "the X server did not start:"
        cat "$run/xvfb.log"
        exit 1
    fi
    sleep $tries
done
