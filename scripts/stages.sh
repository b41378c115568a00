# Sourced by scripts/test, scripts/sanitize and scripts/fuzz: `stage NAME COMMAND...` runs the
# command, says how long it took, and adds the line to the file TOVREL_STAGE_LOG names (when
# set), from which scripts/test prints a table of every stage at its end.
# shellcheck shell=bash

stage() {
    local name="$1"
    shift
    local start=$SECONDS status=0
    "$@" || status=$?
    local took=$((SECONDS - start))
    local line
    line="$(printf '%-22s %3d min %02d s' "$name" $((took / 60)) $((took % 60)))"
    [ "$status" -eq 0 ] || line="$line  FAILED (exit $status)"
    echo "stage: $line"
    if [ -n "${TOVREL_STAGE_LOG:-}" ]; then
        echo "$line" >>"$TOVREL_STAGE_LOG"
    fi
    return "$status"
}
