#!/usr/bin/env bash
# Runs the comparison benchmarks of a Release build side by side with their
# references and ends with one line per figure:
#   RATIO <name> <ours / reference>      (lower is better)
# each the median of PAIRS (default 7) interleaved pairs, the absolute times
# printed above. Build first:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DVELMORA_BENCH=ON -DVELMORA_TESTS=OFF
#   cmake --build build/release
#   bench/ratios.sh build/release
# A figure that could not be measured prints "nan" and the script goes on. The exporter's
# figures (convert_*) are measured in the first CONVERT_PAIRS (default 3) pairs only.
set -u

BUILD=$(cd "${1:?usage: bench/ratios.sh BUILD_DIR}" && pwd) || exit 2
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
PAIRS=${PAIRS:-7}
export QT_QPA_PLATFORM=offscreen
# The last CPU this script may use carries the one-core figures; the first
# two carry the two-processor figure.
CPU=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/.*[,-]//')
CPU=${CPU:-0}
TWO_CPUS=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (C = $1; C <= ($2 == "" ? $1 : $2) && N < 2; ++C) L = L (N++ ? "," : "") C } END { print L }')
TWO_CPUS=${TWO_CPUS:-0,1}
# The 7-day opens of the demos other than the profiling CTD whose channels stream
# into a log, and of the bench's net sampler with flow meters, then the 90-day
# opens of them all (an operator's scale): bench case, figure.
DEMO_OPENS="trv_1101_7days:open_7day_trv_1101_cold_vs_bare_replay
kld_3003_7days:open_7day_kld_3003_cold_vs_bare_replay
trv_xl_2201_7days:open_7day_trv_xl_2201_cold_vs_bare_replay
wlm_2002_7days:open_7day_wlm_2002_cold_vs_bare_replay
wlm_2045_7days:open_7day_wlm_2045_cold_vs_bare_replay
flow_meters_7days:open_7day_flow_meters_cold_vs_bare_replay
ctd_90days:open_90day_cold_vs_bare_replay
trv_1101_90days:open_90day_trv_1101_cold_vs_bare_replay
kld_3003_90days:open_90day_kld_3003_cold_vs_bare_replay
trv_xl_2201_90days:open_90day_trv_xl_2201_cold_vs_bare_replay
wlm_2002_90days:open_90day_wlm_2002_cold_vs_bare_replay
wlm_2045_90days:open_90day_wlm_2045_cold_vs_bare_replay
flow_meters_90days:open_90day_flow_meters_cold_vs_bare_replay"
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/velmora-ratios.XXXXXX") || exit 2
trap 'rm -rf "$SCRATCH"' EXIT
SAMPLES=$SCRATCH/samples # lines: figure ours reference ratio
: >"$SAMPLES"

log() { printf '%s\n' "$*" >&2; }

# bench BINARY FILTER JSON [PREFIX...]: one process, its results as JSON.
bench() {
    local Bin=$BUILD/bench/$1 Filter=$2 Json=$3
    shift 3
    [ -x "$Bin" ] || { log "missing $Bin"; return 1; }
    timeout 300 "$@" "$Bin" --benchmark_filter="$Filter" --benchmark_min_time=0.3 \
        --benchmark_out="$Json" --benchmark_out_format=json >"$Json.log" 2>&1 ||
        { log "$(basename "$Bin") $Filter failed:"; tail -5 "$Json.log" >&2; return 1; }
}

# warm_memory: fresh memory written and freed right before a long open, by ours and the
# reference alike. A virtual machine that hands freed memory back to its host makes a process's
# first writes to fresh pages cost two or three times more, for whichever process comes more than
# a second or two after another one freed its memory: without this, a figure tells mostly which
# side came second.
warm_memory() {
    "$BUILD/bench/bench_warm_memory" "${WARM_MIB:-1536}" 2>/dev/null || log "could not warm the memory"
}

# field JSON NAME real_time|cpu_time: milliseconds, empty when the run is missing; NAME
# leaves off what the benchmark library appends ("/iterations:1", "/real_time", ...).
field() {
    jq -r --arg n "$2" --arg f "$3" \
        '[.benchmarks[]? | select((.name == $n or (.name | startswith($n + "/"))) and .run_type == "iteration" and (.error_occurred | not))
          | .[$f] * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[.time_unit])] | first // empty' \
        "$1" 2>/dev/null
}

# ms NUMBER: two decimals ("-" when empty)
ms() { [ -n "$1" ] && printf '%.2f' "$1" || printf -- '-'; }

# the smaller of two numbers, either may be empty
smaller() {
    if [ -z "$1" ]; then echo "$2"; elif [ -z "$2" ]; then echo "$1"
    else awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; fi
}

# sample FIGURE OURS REFERENCE [REFERENCE_NAME]
sample() {
    if [ -n "$2" ] && [ -n "$3" ]; then
        local R
        R=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.4f", a / b }')
        [ -n "$R" ] && printf '%s %s %s %s\n' "$1" "$2" "$3" "$R" >>"$SAMPLES"
        printf '  %-36s ours %10.2f ms  reference %10.2f ms %s ratio %s\n' "$1" "$2" "$3" "${4:-}" "$R"
    else
        printf '  %-36s not measured\n' "$1"
    fi
}

# now_ms: the wall clock in milliseconds
now_ms() { echo $(($(date +%s%N) / 1000000)); }

chart_pair() {
    local J=$SCRATCH/chart.json
    # one core: ours on one thread, both pinned to one CPU
    if bench bench_chart_render \
        '^(BM_TimeGraphFullView/pen:[12]/threads:1|BM_TimeGraphTenMinutes/pen:1/threads:1|BM_ReferenceFullView/pen:[12]/screen:[01]|BM_ReferenceTenMinutes/pen:1/screen:[01])/' \
        "$J" taskset -c "$CPU"; then
        local View Pen Ref Export Screen Name Path
        for Name in full_pen1:FullView:1 full_pen2:FullView:2 zoom_pen1:TenMinutes:1; do
            IFS=: read -r Name View Pen <<<"$Name"
            Export=$(field "$J" "BM_Reference$View/pen:$Pen/screen:0" real_time)
            Screen=$(field "$J" "BM_Reference$View/pen:$Pen/screen:1" real_time)
            Ref=$(smaller "$Export" "$Screen")
            Path=$([ "$Ref" = "$Screen" ] && echo 1 || echo 0)
            sample "chart_${Name}_one_core" "$(field "$J" "BM_TimeGraph$View/pen:$Pen/threads:1" real_time)" \
                "$Ref" "($([ "$Path" = 1 ] && echo screen || echo export) path; export $(ms "$Export"), screen $(ms "$Screen"); CPU ours $(ms "$(field "$J" "BM_TimeGraph$View/pen:$Pen/threads:1" cpu_time)"), reference $(ms "$(field "$J" "BM_Reference$View/pen:$Pen/screen:$Path" cpu_time)"))"
        done
    else
        sample chart_full_pen1_one_core "" ""
    fi
    # the pool against one thread, by the process's CPU time, on every CPU the script may use
    if bench bench_chart_render '^BM_TimeGraphFullView/pen:1/threads:[01]/' "$J"; then
        local PoolWall OneWall
        PoolWall=$(field "$J" BM_TimeGraphFullView/pen:1/threads:0 real_time)
        OneWall=$(field "$J" BM_TimeGraphFullView/pen:1/threads:1 real_time)
        sample chart_pool_cpu_vs_one_thread "$(field "$J" BM_TimeGraphFullView/pen:1/threads:0 cpu_time)" \
            "$(field "$J" BM_TimeGraphFullView/pen:1/threads:1 cpu_time)" \
            "(process CPU; wall pool $(ms "$PoolWall"), one thread $(ms "$OneWall"))"
    else
        sample chart_pool_cpu_vs_one_thread "" ""
    fi
}

# open_pair INDEX CASE FIGURE [PREFIX...]: File > Open and the bare replay of the bench's CASE,
# each the first in a fresh process, both run under PREFIX (such as taskset)
open_pair() {
    local Ours Ref OursCpu="" RefCpu="" RefNote="" J=$SCRATCH/open.json Index=$1 Case=$2 Figure=$3 Peak="" Phases=""
    shift 3
    open_ours() {
        Ours=""
        warm_memory
        bench bench_main_open "^BM_MainWindowOpenFile/$Case/" "$J" "$@" &&
            Ours=$(field "$J" "BM_MainWindowOpenFile/$Case" real_time) &&
            OursCpu=$(field "$J" "BM_MainWindowOpenFile/$Case" cpu_time) &&
            Peak=$(jq -r '.benchmarks[0].bytes_per_sample // empty | floor' "$J" 2>/dev/null) &&
            Phases=$(jq -r '.benchmarks[0] | "open \(.open_ms * 100 | round / 100) ms, paint \(.paint_ms * 100 | round / 100) ms"' "$J" 2>/dev/null)
    }
    # the faster of the bare replay without and with the lists' pages made ahead
    open_ref() {
        local Name Wall Cpu Plain="" Ahead=""
        Ref=""
        for Name in BM_BareReplay BM_BareReplayPagesAhead; do
            Wall="" Cpu=""
            warm_memory
            bench bench_main_open "^$Name/$Case/" "$J" "$@" &&
                Wall=$(field "$J" "$Name/$Case" real_time) && Cpu=$(field "$J" "$Name/$Case" cpu_time)
            if [ "$Name" = BM_BareReplay ]; then Plain=$Wall; else Ahead=$Wall; fi
            [ -n "$Wall" ] || continue
            if [ -z "$Ref" ] || [ "$(smaller "$Wall" "$Ref")" = "$Wall" ]; then Ref=$Wall RefCpu=$Cpu; fi
        done
        RefNote="plain $(ms "$Plain"), pages ahead $(ms "$Ahead")"
    }
    if [ $((Index % 2)) = 0 ]; then open_ours "$@"; open_ref "$@"; else open_ref "$@"; open_ours "$@"; fi
    sample "$Figure" "$Ours" "$Ref" "(${Phases:+$Phases; }${Peak:-?} B/sample peak; bare replay $RefNote; process CPU ours $(ms "$OursCpu"), reference $(ms "$RefCpu"))"
}

# first_paint BINARY: start-up to first paint in ms, by the preloaded probe
first_paint() {
    local T0 T1
    T0=$(now_ms)
    LD_PRELOAD=$BUILD/bench/libbench_first_paint_probe.so timeout 60 "$1" >/dev/null 2>&1 || return 1
    T1=$(now_ms)
    echo $((T1 - T0))
}

startup_pair() {
    local Ours Ref
    if [ $(($1 % 2)) = 0 ]; then
        Ours=$(first_paint "$SCRATCH/app/Velmora3"); Ref=$(first_paint "$BUILD/bench/bench_hello_world")
    else
        Ref=$(first_paint "$BUILD/bench/bench_hello_world"); Ours=$(first_paint "$SCRATCH/app/Velmora3")
    fi
    sample startup_first_paint_vs_hello_world "$Ours" "$Ref"
}

export_pair() {
    local J=$SCRATCH/export.json
    if bench bench_reports '^(BM_ExportWeekAsText|BM_WriteWeekBytesUnformatted)(/|$)' "$J"; then
        sample export_vs_plain_write "$(field "$J" BM_ExportWeekAsText real_time)" \
            "$(field "$J" BM_WriteWeekBytesUnformatted real_time)" "(wall)"
    else
        sample export_vs_plain_write "" ""
    fi
}

# The exporter (a process, its CPU its own and its children's) on the 90-day CTD log against the
# bare replay of the file plus the plain write of the same output (NetCDF: nc_put_var of the same
# arrays, chunks and compression); its peak memory for 90 against 7 days; a folder of 40 7-day
# logs with a job per processor against one of them alone times 40 / processors.
convert_pair() {
    local J=$SCRATCH/convert.json Format Ours OursCpu Ref RefCpu Peak7 Peak90 One All Procs
    for Format in text csv netcdf; do
        Ours="" OursCpu="" Ref="" RefCpu=""
        # The previous figure's hundreds of MB go to the disk first: their write-back
        # would otherwise slow whichever side runs next.
        convert_ours() {
            sync
            warm_memory
            bench bench_export "^BM_Export/$Format/90days/" "$J" &&
                Ours=$(field "$J" "BM_Export/$Format/90days" real_time) &&
                OursCpu=$(jq -r '.benchmarks[0].child_cpu_ms // empty' "$J") &&
                Peak90=$(jq -r '.benchmarks[0].peak_MB // empty' "$J")
        }
        convert_ref() {
            sync
            warm_memory
            bench bench_export "^BM_ReplayAndWrite/$Format/90days/" "$J" &&
                Ref=$(field "$J" "BM_ReplayAndWrite/$Format/90days" real_time) &&
                RefCpu=$(field "$J" "BM_ReplayAndWrite/$Format/90days" cpu_time)
        }
        # the reference writes what ours wrote: ours first
        convert_ours
        convert_ref
        sample "convert_90day_${Format}_vs_replay_write" "$Ours" "$Ref" \
            "(process CPU ours $(ms "$OursCpu"), reference $(ms "$RefCpu"); peak ${Peak90:-?} MB)"
    done
    Peak7="" Peak90=""
    bench bench_export '^BM_Export/text/7days/' "$J" && Peak7=$(jq -r '.benchmarks[0].peak_MB // empty' "$J")
    bench bench_export '^BM_Export/text/90days/' "$J" && Peak90=$(jq -r '.benchmarks[0].peak_MB // empty' "$J")
    sample convert_peak_90day_vs_7day "$Peak90" "$Peak7" "(MB, not ms)"
    One="" All=""
    sync
    bench bench_export '^BM_Batch/jobs:1/' "$J" && One=$(field "$J" BM_Batch/jobs:1 real_time)
    sync
    bench bench_export '^BM_Batch/jobs:0/' "$J" && All=$(field "$J" BM_Batch/jobs:0 real_time)
    Procs=$(nproc)
    sample convert_40x7day_all_jobs_vs_one_x40_per_cpu "$All" \
        "$([ -n "$One" ] && awk -v t="$One" -v p="$Procs" 'BEGIN { printf "%.2f", t * 40 / p }')" \
        "(one log alone $(ms "$One"), $Procs processors)"
}

# The program as installed: its own folder with "Data.txt" naming a data folder.
mkdir -p "$SCRATCH/app" "$SCRATCH/logs" "$SCRATCH/home"
cp "$BUILD/Velmora3" "$SCRATCH/app/" 2>/dev/null || log "missing $BUILD/Velmora3"
cp -r "$SOURCE/data" "$SCRATCH/appdata"
echo "$SCRATCH/appdata" >"$SCRATCH/app/Data.txt"
export HOME=$SCRATCH/home
export VELMORA_BENCH_LOGS=$SCRATCH/logs

log "preparing: the long logs, and one start of each program"
for Case in ctd_7days ctd_30days $(echo "$DEMO_OPENS" | cut -d: -f1); do
    bench bench_main_open "^BM_BareReplay/$Case/" "$SCRATCH/prepare.json" || true
done
first_paint "$SCRATCH/app/Velmora3" >/dev/null || log "Velmora3 did not paint"
first_paint "$BUILD/bench/bench_hello_world" >/dev/null || log "the hello world did not paint"

Started=$(now_ms)
for ((I = 1; I <= PAIRS; ++I)); do
    echo "pair $I of $PAIRS (CPU $CPU for one core):"
    chart_pair
    open_pair "$I" ctd_7days open_7day_cold_vs_bare_replay
    open_pair "$I" ctd_30days open_30day_cold_vs_bare_replay
    for Open in $DEMO_OPENS; do
        open_pair "$I" "${Open%%:*}" "${Open#*:}"
    done
    open_pair "$I" ctd_7days open_7day_two_cpus_vs_bare_replay taskset -c "$TWO_CPUS"
    startup_pair "$I"
    export_pair
    [ $I -le "${CONVERT_PAIRS:-3}" ] && convert_pair
done
echo "measured in $((($(now_ms) - Started) / 1000)) s"

echo
echo "medians (ms) over the pairs: ours, reference"
for Name in chart_full_pen1_one_core chart_full_pen2_one_core chart_zoom_pen1_one_core \
    chart_pool_cpu_vs_one_thread open_7day_cold_vs_bare_replay open_30day_cold_vs_bare_replay \
    $(echo "$DEMO_OPENS" | cut -d: -f2) open_7day_two_cpus_vs_bare_replay \
    startup_first_paint_vs_hello_world export_vs_plain_write convert_90day_text_vs_replay_write \
    convert_90day_csv_vs_replay_write convert_90day_netcdf_vs_replay_write convert_peak_90day_vs_7day \
    convert_40x7day_all_jobs_vs_one_x40_per_cpu; do
    awk -v n="$Name" '
        function median(a, k,   i, j, t) {
            for (i = 2; i <= k; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        $1 == n { ++k; o[k] = $2; r[k] = $3; q[k] = $4 }
        END {
            if (k) {
                printf "  %-36s ours %10.2f  reference %10.2f  (%d pairs)\n", n, median(o, k), median(r, k), k
                printf "RATIO %s %.3f\n", n, median(q, k) > "/dev/stderr"
            } else {
                printf "  %-36s not measured\n", n
                printf "RATIO %s nan\n", n > "/dev/stderr"
            }
        }' "$SAMPLES" 2>>"$SCRATCH/ratios"
done
echo
cat "$SCRATCH/ratios"
