#!/usr/bin/env bash
# Times whole generation runs on the local simulator: N items, D ms added to every answer.
# For each (N, D) it reports the wall time, the network's ideal (requests per item × D / 5
# workers, times N), their ratio, the CPU time per item and the peak memory of tovrel-cli.
#
#   bench/whole_run.sh [--items "100 1000"] [--delays "0 50"] [--keep-alive] [--repeat R]
#                      [--sim-cpu CPUS] [--no-affinity] [--realistic] [--costs "0 50"]
#                      [--kept-mb M]
#
# The items are the simulator's demo shop (64 items, two of which fail on purpose), listed
# once with `tovrel-cli add --mode shop` and repeated until the list holds N rows. The category
# cache is emptied before every run, so each run meets the category services as a first run
# does. "--keep-alive" lets the simulator serve many requests per connection (a real server's
# way); without it the simulator closes every connection after one answer. "--sim-cpu 1" runs
# the simulator on those processors only (taskset), so it does not take the client's processor
# as a real network would not. "--no-affinity" preloads bench/no_affinity.c, which turns the
# program's one-processor confinement into a no-op, to time the run on every processor.
# "--realistic" makes the answers a real shop's size: 300 KB item pages, a 1 MB category answer,
# 60 KB pictures, and a category of its own for every item page (the simulator's
# --distinct-categories), so nothing is shared between items through the category answers; it
# implies --keep-alive and, unless --items says otherwise, N = 100 (1000 takes minutes; the
# program refuses lists of more than 1000 items). "--costs" lists the milliseconds each new connection costs besides D (the
# handshakes' round trips), one run for each. "--kept-mb M" sets [LIMITS] KeptMegabytes for the
# runs (what a run keeps for reuse between items).
# Build first (Release or RelWithDebInfo): cmake --build build --target tovrel-cli marketsim
# BUILD_DIR selects the build folder (default: build); BENCH_CLI another tovrel-cli to time
# (an older build, to compare). BENCH_WRAP, when set, is put in front of
# the tovrel-cli command of each run (a profiler, e.g. BENCH_WRAP="perf record -g -o p.data").
set -euo pipefail

items_list="100 1000"
delays="0 50"
keep_alive=""
repeat=1
sim_cpu=""
no_affinity=""
realistic=""
costs="0"
items_given=""
kept_mb=""
while [ $# -gt 0 ]; do
    case "$1" in
        --items) items_list="$2"; items_given=1; shift 2 ;;
        --realistic) realistic=1; keep_alive="--keep-alive"; shift ;;
        --costs) costs="$2"; shift 2 ;;
        --kept-mb) kept_mb="$2"; shift 2 ;;
        --delays) delays="$2"; shift 2 ;;
        --keep-alive) keep_alive="--keep-alive"; shift ;;
        --repeat) repeat="$2"; shift 2 ;;
        --sim-cpu) sim_cpu="$2"; shift 2 ;;
        --no-affinity) no_affinity=1; shift ;;
        *) echo "usage: bench/whole_run.sh [--items \"N ...\"] [--delays \"D ...\"] [--keep-alive] [--repeat R] [--sim-cpu CPUS] [--no-affinity]" >&2; exit 2 ;;
    esac
done

if [ -n "$realistic" ] && [ -z "$items_given" ]; then
    items_list="100"
fi
sizes=()
if [ -n "$realistic" ]; then
    sizes=(--page-bytes 307200 --category-bytes 1048576 --picture-bytes 61440 --distinct-categories)
fi

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$repo/build}"
cli="${BENCH_CLI:-$build/src/cli/tovrel-cli}"
sim="$build/tools/marketsim/marketsim"
for program in "$cli" "$sim"; do
    if [ ! -x "$program" ]; then
        echo "whole_run: $program is missing; build tovrel-cli and marketsim first" >&2
        exit 1
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tovrel-bench.XXXXXX")"
sim_pid=""
stop_sim() {
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    sim_pid=""
}
cleanup() {
    stop_sim
    [ -n "${TOVREL_BENCH_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

home="$work/home"
preload=""
if [ -n "$no_affinity" ]; then
    cc -shared -fPIC -O2 -o "$work/no_affinity.so" "$repo/bench/no_affinity.c"
    preload="$work/no_affinity.so"
fi
sim_prefix=()
[ -z "$sim_cpu" ] || sim_prefix=(taskset -c "$sim_cpu")
mkdir -p "$home"
http_port=""
https_port=""

# start_sim DELAY [COST]: starts the simulator (on the ports of the first start, so the listed
# addresses stay valid) and waits for its "marketsim http=<port> https=<port>" line.
start_sim() {
    local args=(--home "$home" --pool pages --delay-ms "$1" --connection-cost-ms "${2:-0}"
        $keep_alive "${sizes[@]}")
    if [ -n "$http_port" ]; then
        args+=(--http-port "$http_port" --https-port "$https_port")
    fi
    : >"$work/sim.out"
    "${sim_prefix[@]}" "$sim" "${args[@]}" >"$work/sim.out" 2>"$work/sim.err" &
    sim_pid=$!
    local line=""
    for _ in $(seq 1 100); do
        if line="$(grep -m1 '^marketsim http=' "$work/sim.out" 2>/dev/null)"; then
            break
        fi
        kill -0 "$sim_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$line" ]; then
        echo "whole_run: the simulator did not start" >&2
        cat "$work/sim.err" >&2 || true
        exit 1
    fi
    https_port="${line##*https=}"
    line="${line%% https=*}"
    http_port="${line##*http=}"
}

# The number of requests the simulator answered, printed when it stopped.
sim_requests() {
    local line
    line="$(grep -m1 '^marketsim requests=' "$work/sim.out" || echo "marketsim requests=0")"
    echo "${line##*requests=}"
}

start_sim 0
shop_list="$work/shop.txt"
"$cli" --home "$home" add --mode shop --list-file "$shop_list" \
    "https://demo.shop.localhost:$https_port/" >/dev/null
stop_sim
shop_rows=$(grep -c '||' "$shop_list")

# make_list N FILE: the shop's rows repeated until FILE holds N rows (bytes kept as they are).
make_list() {
    LC_ALL=C awk -v n="$1" '/\|\|/ { rows[k++] = $0 } END { for (i = 0; i < n; ++i) print rows[i % k] }' \
        "$shop_list" | LC_ALL=C sed 's/$/\r/' | LC_ALL=C sed 's/\r\r$/\r/' >"$2"
}

echo "whole_run: $shop_rows demo items repeated; $(nproc) processors; simulator ${keep_alive:-one request per connection}${sim_cpu:+ on processors $sim_cpu}; ${no_affinity:+no }one-processor affinity${realistic:+; realistic answer sizes, a category per item}"
printf '%6s %5s %5s %9s %9s %7s %9s %9s %8s %9s %5s\n' \
    N D C wall_s ideal_s ratio req/item cpu_ms/it peak_MB written rep
for n in $items_list; do
    list="$work/list-$n.txt"
    make_list "$n" "$list"
    for d in $delays; do
      for c in $costs; do
        for rep in $(seq 1 "$repeat"); do
            rm -f "$home"/options/[0-9]*.txt
            rm -rf "$work/out"
            mkdir -p "$work/out"
            cp "$list" "$work/run-list.txt"
            start_sim "$d" "$c"
            if [ -n "$kept_mb" ]; then
                printf '[LIMITS]\r\nKeptMegabytes=%s\r\n' "$kept_mb" >>"$home/options/endpoints.ini"
            fi
            env ${preload:+LD_PRELOAD="$preload"} \
                /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" ${BENCH_WRAP:-} \
                "$cli" --home "$home" generate --list-file "$work/run-list.txt" \
                --out "$work/out/bench.csv" >"$work/generate.out" 2>"$work/generate.err" || true
            stop_sim
            requests=$(sim_requests)
            read -r wall user sys maxrss <"$work/time.txt"
            left=$(grep -c '||' "$work/run-list.txt" || true)
            awk -v n="$n" -v d="$d" -v c="$c" -v wall="$wall" -v user="$user" -v sys="$sys" \
                -v rss="$maxrss" -v req="$requests" -v written="$((n - left))" -v rep="$rep" 'BEGIN {
                    per = req / n; ideal = per * d / 5 * n / 1000;
                    ratio = ideal > 0 ? sprintf("%.2f", wall / ideal) : "-";
                    printf "%6d %5d %5d %9.2f %9.2f %7s %9.1f %9.1f %8.1f %9d %5d\n",
                        n, d, c, wall, ideal, ratio, per, (user + sys) * 1000 / n, rss / 1024, written, rep
                }'
        done
      done
    done
done
