#!/usr/bin/env bash
# The package a seller installs, checked end to end: cpack builds it from the build folder, it is
# unpacked (not installed) into a temporary root, and there the unpacked tovrel-cli lists and
# copies items from the local simulator while the unpacked window starts offscreen. Both keep
# their run directory in the user's data folder, as an installed program does. Only the
# loopback address is used; every wait is bounded.
# Usage: package_test.sh BUILD_DIR MARKETSIM_PROGRAM
set -euo pipefail

build="$1"
sim="$2"

for tool in cpack dpkg-deb dpkg-shlibdeps file readelf timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "package_test: $tool is missing (it comes with dpkg-dev, file or binutils); skipped"
        exit 77
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tovrel-package.XXXXXX")"
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "package_test: FAIL: $*" >&2
    exit 1
}

show() {
    echo "--- $1" >&2
    cat "$1" >&2 || true
}

# The package, built in a folder of its own so that two runs cannot meet.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    show "$work/cpack.log"
    fail "cpack did not build the package"
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
[ "${#debs[@]}" -eq 1 ] || fail "cpack made ${#debs[@]} .deb files, not one"
deb="${debs[0]}"
echo "package_test: built $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = "tovrel" ] || fail "the package is not named tovrel"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package_test: Depends: $depends"
# Read off the binaries, and the platform plugin named by hand.
for needed in libc6 libstdc++6 libqt6widgets6 libcurl4 libzip4 qt6-qpa-plugins; do
    grep -q "\\b$needed\\b" <<<"$depends" || fail "Depends lacks $needed"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tovrel usr/bin/tovrel-cli usr/share/applications/tovrel.desktop \
    usr/share/icons/hicolor/scalable/apps/tovrel.svg usr/share/tovrel/help/index.html \
    usr/share/tovrel/translations/qtbase_zh_CN.qm; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# Everything lies under /usr; nothing of the build folder or the tests came along.
outside="$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
if dpkg-deb -c "$deb" | grep -q -e marketsim -e '_test'; then
    fail "the package holds the simulator or a test"
fi
# The unpacked programs must not reach into the build folder for a library.
for program in tovrel tovrel-cli; do
    if readelf -d "$root/usr/bin/$program" | grep -q -e RPATH -e RUNPATH; then
        fail "$program carries a library search path"
    fi
done

# The user's home: an installed program keeps its run directory in ~/.local/share/tovrel,
# where the simulator writes the endpoints that point at itself.
user="$work/user"
data="$user/.local/share/tovrel"
mkdir -p "$data"
"$sim" --home "$data" --pool pages >"$work/marketsim.out" 2>"$work/marketsim.err" &
sim_pid=$!
https_port=""
for _ in $(seq 1 200); do
    if line="$(grep -m1 '^marketsim http=' "$work/marketsim.out" 2>/dev/null)"; then
        https_port="${line##*https=}"
        break
    fi
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$https_port" ]; then
    show "$work/marketsim.err"
    fail "the simulator did not start"
fi
shop="https://demo.shop.localhost:$https_port/"

as_user() {
    env -u TOVREL_HOME -u XDG_DATA_HOME HOME="$user" "$@"
}

list="$work/items.txt"
if ! as_user timeout 300 "$root/usr/bin/tovrel-cli" add --mode shop --pages 1-1 \
    --list-file "$list" "$shop" >"$work/add.out" 2>"$work/add.err"; then
    show "$work/add.out"
    show "$work/add.err"
    fail "the unpacked tovrel-cli add did not add the shop's first page"
fi
rows=$(grep -c '||' "$list" || true)
[ "$rows" -gt 0 ] || fail "the list file holds no rows"
echo "package_test: tovrel-cli add listed $rows items"

mkdir -p "$work/package"
package="$work/package/shop.csv"
status=0
as_user timeout 300 "$root/usr/bin/tovrel-cli" generate --list-file "$list" --out "$package" \
    >"$work/generate.out" 2>"$work/generate.err" || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$package" ]; then
    show "$work/generate.out"
    show "$work/generate.err"
    fail "the unpacked tovrel-cli generate wrote no package (exit $status)"
fi
pictures=$(find "$work/package/shop" -type f -name '*.tbi' | wc -l)
[ "$pictures" -gt 0 ] || fail "the package's picture folder is empty"
grep -a "^copied " "$work/generate.out" || true
echo "package_test: tovrel-cli generate wrote $package with $pictures pictures"

[ -f "$data/options/options.ini" ] || fail "the settings are not in $data/options"
[ ! -e "$root/usr/bin/options" ] || fail "the installed program wrote its options beside itself"

# The window, offscreen: it starts on the same run directory, is drawn once and ends.
shot="$work/window.png"
status=0
as_user QT_QPA_PLATFORM=offscreen TOVREL_SCREENSHOT="$shot" TOVREL_SCREENSHOT_QUIT=1 \
    timeout 120 "$root/usr/bin/tovrel" >"$work/window.out" 2>"$work/window.err" || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$shot" ]; then
    show "$work/window.out"
    show "$work/window.err"
    fail "the unpacked window did not start and draw itself (exit $status)"
fi
echo "package_test: the unpacked window started and drew itself"
[ ! -e "$root/usr/bin/options" ] || fail "the installed window wrote its options beside itself"
echo "package_test: ok"
