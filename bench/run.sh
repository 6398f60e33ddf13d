#!/usr/bin/env bash
# Runs every benchmark and prints one table (Markdown): the micro benchmarks, the end-to-end
# runs of the window against the simulated rover, the idle costs, the start-up time and the
# side-by-side figures of the program run as a black box on an X display.
#
#   bash bench/run.sh [BUILD_DIR]
#
# REPEAT (default 3): runs of each end-to-end and side-by-side figure and repetitions of each
# micro benchmark; the table shows the median. E2E_SECONDS (default 5): length of each
# end-to-end run. SBS_SECONDS (default 10): measured part of each side-by-side stream;
# SBS_DISPLAY (xvfb or offscreen, default xvfb); SBS_REPLIES (default 300): round trips of
# the reply latency. The figures depend on the machine's load: /proc/loadavg is printed before
# and after.
set -euo pipefail

build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
repeat=${REPEAT:-3}
seconds=${E2E_SECONDS:-5}
sbs_seconds=${SBS_SECONDS:-10}
sbs_display=${SBS_DISPLAY:-xvfb}
sbs_replies=${SBS_REPLIES:-300}
export QT_QPA_PLATFORM=offscreen

for program in bench_framing bench_dispatch bench_graph bench_recording e2e_link e2e_runs \
    e2e_experiment e2e_replay \
    side_by_side pty_echo; do
    if [ ! -x "$build/bench/$program" ]; then
        echo "run.sh: $build/bench/$program is missing; build first (make build)" >&2
        exit 1
    fi
done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

rows=()
row() {
    rows+=("| $1 | $2 | $3 | $4 |")
}

# ---- micro: the median of REPEAT repetitions of each benchmark ----
micro() {
    "$build/bench/$1" --benchmark_repetitions="$repeat" --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.2 --benchmark_color=false --benchmark_counters_tabular=false \
        2>/dev/null | awk '
        $1 ~ /_median$/ {
            name = $1
            sub(/_median$/, "", name)
            sub(/\/process_time/, "", name)
            sub(/\/real_time/, "", name)
            figure = $2 " " $3 " per iteration"
            for (i = 7; i <= NF; i++) {
                if ($i ~ /^(bytes_per_second|items_per_second|line_rates)=/) {
                    split($i, kv, "=")
                    unit = kv[1] == "bytes_per_second" ? "B/s" : \
                           kv[1] == "items_per_second" ? "items/s" : "line rates"
                    value = kv[2]
                    sub(/\/s$/, "", value)
                    figure = figure ", " value " " unit
                }
            }
            print name "\t" figure
        }'
}
for program in bench_framing bench_dispatch bench_graph bench_recording bench_tuning; do
    echo "running $program" >&2
    while IFS=$'\t' read -r name figure; do
        row "micro $name" "$figure" "" ""
    done < <(micro "$program")
done

# ---- end to end: the median of REPEAT runs of each scenario ----
e2e_lines=()
e2e() {
    local scenario=$1 i
    echo "running e2e $scenario" >&2
    for ((i = 0; i < repeat; i++)); do
        e2e_lines+=("$("$build/bench/e2e_link" "$scenario" "$seconds")")
    done
}
# The median of key `$2` over the runs of scenario `$1`.
median() {
    printf '%s\n' "${e2e_lines[@]}" | awk -v s="scenario=$1" -v k="$2" '
        $1 == s { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == k) print kv[2] } }' |
        sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "?" }'
}
# "yes" when `$1 $2 $3` holds (a comparison of two numbers), else "NO".
met() {
    awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN {
        ok = (op == "<=") ? a + 0 <= b + 0 : (op == "==") ? a + 0 == b + 0 : 0
        if (a == "?" || b == "?") ok = 0
        print ok ? "yes" : "NO"
    }'
}

for scenario in roll-1000 auto-1000 roll-2304 auto-2304 stall-1000 stall-2304 idle-silent \
    idle-connected startup; do
    e2e "$scenario"
done
# The Runs window over the live stream, and --runs over a one-hour session.
for scenario in overlay-20 overlay-20-zoom overlay-none replay-hour; do
    echo "running e2e_runs $scenario" >&2
    for ((i = 0; i < repeat; i++)); do
        e2e_lines+=("$("$build/bench/e2e_runs" "$scenario" "$seconds" 2>/dev/null)")
    done
done
# The same acquisition through Debian's ser2net on the loopback (raw and RFC 2217), when it is
# installed (scripts/setup.sh installs it).
if command -v ser2net >/dev/null || [ -x /usr/sbin/ser2net ]; then
    network_scenarios=(roll-1000-raw roll-1000-rfc2217)
else
    network_scenarios=()
    echo "run.sh: ser2net not installed: no rows over the network" >&2
fi
for scenario in "${network_scenarios[@]}"; do
    e2e "$scenario"
done

# ---- side by side: the program's executable against a plain reader and a bare echo ----
# Its lines join the end-to-end ones as scenario side-RATE, so `median` serves both. A run
# that fails (the program not live) still prints its figures; it is counted, not fatal.
# `$3`, when given, is the reader (default cat) and names the scenario: side-RATE-$3; "qt" is
# build/bench/qt_reader, any other name bench/NAME_reader.sh.
side_by_side() {
    local rate=$1 replies=$2 reader=${3:-} reader_path="" i
    case $reader in
        "") ;;
        qt) reader_path="$build/bench/qt_reader" ;;
        *) reader_path="$here/${reader}_reader.sh" ;;
    esac
    echo "running side by side at $rate packets/s${reader:+ against $reader}" >&2
    for ((i = 0; i < repeat; i++)); do
        e2e_lines+=("scenario=side-$rate${reader:+-$reader} $("$build/bench/side_by_side" \
            --dorvik "$build/dorvik" --echo "$build/bench/pty_echo" --rate "$rate" \
            --seconds "$sbs_seconds" --display "$sbs_display" --replies "$replies" \
            ${reader_path:+--reader "$reader_path"} || true)")
    done
}
# The number of runs of scenario `$1` whose key `$2` reads `$3`.
runs_with() {
    printf '%s\n' "${e2e_lines[@]}" | awk -v s="scenario=$1" -v kv="$2=$3" '
        $1 == s { for (i = 2; i <= NF; i++) if ($i == kv) n++ } END { print n + 0 }'
}
side_by_side 1000 "$sbs_replies"
side_by_side 2304 0
# The least a Qt program with a window spends reading the same bytes: the floor under both
# the program and the terminal.
side_by_side 1000 0 qt
# The serial terminal itself, showing hex, where it is installed (with xdotool, which clicks
# its "Hex output" and "Open").
terminal=""
if [ "$sbs_display" = xvfb ] && command -v cutecom >/dev/null && command -v xdotool >/dev/null; then
    terminal=cutecom
    side_by_side 1000 0 cutecom
    side_by_side 2304 0 cutecom
else
    echo "run.sh: cutecom or xdotool not installed: no side-by-side rows against a terminal" >&2
fi

for scenario in roll-1000 auto-1000 roll-2304 auto-2304 stall-1000 stall-2304; do
    sent=$(median "$scenario" sent)
    dispatched=$(median "$scenario" dispatched)
    lost=$(median "$scenario" lost)
    bytes_lost=$(median "$scenario" bytes_lost)
    row "e2e $scenario: telemetry packets sent / dispatched (lost; bytes lost on the line)" \
        "$sent / $dispatched ($lost; $bytes_lost)" "none lost" "$(met "$lost" == 0)"
    thread=$(median "$scenario" thread_cpu)
    process=$(median "$scenario" process_cpu)
    case $scenario in
        roll-1000 | auto-1000) cpu_target="≤ 10 %"; cpu_met=$(met "$thread" "<=" 10) ;;
        *) cpu_target=""; cpu_met="" ;;
    esac
    row "e2e $scenario: CPU of one core, window thread (whole process with the rover)" \
        "$thread % ($process %)" "$cpu_target" "$cpu_met"
    p50=$(median "$scenario" p50_ms)
    p99=$(median "$scenario" p99_ms)
    max=$(median "$scenario" max_ms)
    case $scenario in
        stall-*) latency_target=""; latency_met="" ;;
        *) latency_target="p99 ≤ 3 ms"; latency_met=$(met "$p99" "<=" 3) ;;
    esac
    row "e2e $scenario: dispatch latency p50 / p99 (max)" "$p50 / $p99 ($max) ms" \
        "$latency_target" "$latency_met"
    row "e2e $scenario: peak memory (process)" "$(median "$scenario" peak_mb) MB" "" ""
done
# Over ser2net against the pseudo-terminal directly: at most 0.5 ms more latency at the median,
# and the window thread's CPU within 10 % of it.
direct_p50=$(median roll-1000 p50_ms)
direct_cpu=$(median roll-1000 thread_cpu)
for scenario in "${network_scenarios[@]}"; do
    p50=$(median "$scenario" p50_ms)
    added=$(awk -v a="$p50" -v b="$direct_p50" 'BEGIN { printf "%.2f", a - b }')
    row "e2e $scenario (ser2net on the loopback): dispatch latency p50 / p99 (max); p50 added" \
        "$p50 / $(median "$scenario" p99_ms) ($(median "$scenario" max_ms)) ms; +$added ms" \
        "≤ +0.5 ms" "$(met "$added" "<=" 0.5)"
    thread=$(median "$scenario" thread_cpu)
    ratio=$(awk -v a="$thread" -v b="$direct_cpu" 'BEGIN { printf "%.2f", b > 0 ? a / b : 0 }')
    row "e2e $scenario: CPU of one core, window thread (whole process; ser2net); × direct" \
        "$thread % ($(median "$scenario" process_cpu) %; $(median "$scenario" ser2net_cpu) %); $ratio ×" \
        "≤ 1.1 ×" "$(met "$ratio" "<=" 1.1)"
done
for scenario in idle-silent idle-connected; do
    thread=$(median "$scenario" thread_cpu)
    process=$(median "$scenario" process_cpu)
    case $scenario in
        idle-silent) what="greeting a silent rover" ;;
        *) what="connected, no traffic" ;;
    esac
    row "idle, $what: CPU of one core, window thread (whole process)" \
        "$thread % ($process %)" "≤ 1 %" "$(met "$thread" "<=" 1)"
done
for scenario in overlay-20 overlay-20-zoom; do
    p50=$(median "$scenario" frame_p50_ms)
    p99=$(median "$scenario" frame_p99_ms)
    case $scenario in
        overlay-20) what="20 runs overlaid" ;;
        *) what="20 runs drawn anew every frame (wheel zoom, the chart)" ;;
    esac
    row "runs window, $what, 1000 packets/s: frame p50 / p99 (max)" \
        "$p50 / $p99 ($(median "$scenario" frame_max_ms)) ms" "≤ 8 ms" "$(met "$p99" "<=" 8)"
    lost=$(median "$scenario" lost)
    row "runs window, $what: packets lost; main window's latency p50 / p99 (without the window)" \
        "$lost; $(median "$scenario" latency_p50_ms) / $(median "$scenario" latency_p99_ms) ms \
($(median overlay-none latency_p50_ms) / $(median overlay-none latency_p99_ms) ms)" \
        "none lost" "$(met "$lost" == 0)"
    row "runs window, $what: captures whose step box reads their run's figures" \
        "$(median "$scenario" figures_as_run) of $(median "$scenario" captures)" "all" \
        "$(met "$(median "$scenario" figures_as_run)" == "$(median "$scenario" captures)")"
done
replay=$(median replay-hour seconds)
row "--runs over a one-hour session ($(median replay-hour session_mb) MB, $(median replay-hour steps) steps)" \
    "$replay s" "≤ 5 s" "$(met "$replay" "<=" 5)"
shown=$(median startup shown_ms)
row "start-up: process start to the first painted window" "$shown ms" "≤ 300 ms" \
    "$(met "$shown" "<=" 300)"

# The targets: at 1000 packets/s at most half of a terminal's CPU, taken as 4.5 times the plain
# reader, and at most 5 % of a core; at the line rate at most 0.75 times a terminal, which at
# 9 times the reader is 6.75 times the reader (see bench/README.md).
for rate in 1000 2304; do
    program=$(median "side-$rate" program_cpu)
    reader=$(median "side-$rate" reader_cpu)
    ratio=$(median "side-$rate" ratio)
    display=$(median "side-$rate" display_cpu)
    case $rate in
        1000) cpu_target="≤ 5 %"; cpu_met=$(met "$program" "<=" 5); ratio_limit=4.5 ;;
        *) cpu_target=""; cpu_met=""; ratio_limit=6.75 ;;
    esac
    row "side by side $rate/s ($sbs_display): CPU of one core, program (whole process)" \
        "$program %" "$cpu_target" "$cpu_met"
    row "side by side $rate/s: program / plain reader of the same bytes (reader's CPU)" \
        "$ratio × ($reader %)" "≤ $ratio_limit × reader" "$(met "$ratio" "<=" "$ratio_limit")"
    row "side by side $rate/s: X server; the paced writer" \
        "$display %; $(median "side-$rate" writer_cpu) %" "" ""
    refused=$(median "side-$rate" program_refused)
    row "side by side $rate/s: bytes the program's terminal refused; most bytes waiting" \
        "$refused; $(median "side-$rate" program_unread_max) B" "none refused" \
        "$(met "$refused" == 0)"
    live=$(runs_with "side-$rate" live yes)
    row "side by side $rate/s: runs in which the program stayed live and answered" \
        "$live of $repeat" "all" "$(met "$live" == "$repeat")"
done
row "side by side 1000/s: a bare Qt reader with an empty window (program's CPU in the same run)" \
    "$(median side-1000-qt reader_cpu) % ($(median side-1000-qt program_cpu) %)" "" ""
# Against the terminal: at most half of its CPU at 1000 packets/s, 0.75 times at the line rate.
if [ -n "$terminal" ]; then
    for rate in 1000 2304; do
        case $rate in
            1000) ratio_limit=0.5 ;;
            *) ratio_limit=0.75 ;;
        esac
        ratio=$(median "side-$rate-$terminal" ratio)
        row "side by side $rate/s: program / $terminal showing hex (program's; $terminal's CPU)" \
            "$ratio × ($(median "side-$rate-$terminal" program_cpu) %; \
$(median "side-$rate-$terminal" reader_cpu) %)" "≤ $ratio_limit × $terminal" \
            "$(met "$ratio" "<=" "$ratio_limit")"
    done
fi
reply=$(median side-1000 reply_p50_ms)
echo_p50=$(median side-1000 echo_p50_ms)
difference=$(median side-1000 reply_minus_echo_ms)
row "reply latency, idle: program p50 / p99 against a bare echo p50 / p99 (difference of p50)" \
    "$reply / $(median side-1000 reply_p99_ms) ms against $echo_p50 / \
$(median side-1000 echo_p99_ms) ms ($difference ms)" "difference ≤ 0.3 ms" \
    "$(met "$difference" "<=" 0.3)"

# ---- experiments and the guard: one run each (they take about 45 s apiece) ----
echo "running e2e_experiment guard" >&2
e2e_lines+=("$("$build/bench/e2e_experiment" guard "${GUARD_TRIPS:-20}" || true)")
echo "running e2e_experiment sweep" >&2
e2e_lines+=("$("$build/bench/e2e_experiment" sweep 20 || true)")
port_p99=$(median guard port_p99_ms)
row "guard: first out-of-band sample read to motors-off handed to the port, p50 / p99 (max)" \
    "$(median guard port_p50_ms) / $port_p99 ($(median guard port_max_ms)) ms" "p99 ≤ 4 ms" \
    "$(met "$port_p99" "<=" 4)"
row "guard: the rover's write of that sample to motors-off handed to the port, p50 / p99" \
    "$(median guard wire_p50_ms) / $(median guard wire_p99_ms) ms" "" ""
restore_max=$(median guard restore_max_ms)
row "guard: motors-off to the restored set confirmed by read-back, p50 (max)" \
    "$(median guard restore_p50_ms) ($restore_max) ms" "≤ 500 ms" "$(met "$restore_max" "<=" 500)"
overhead=$(median sweep overhead_pct)
row "sweep of 20 trials (one runaway): wall time / the trials' own capture time" \
    "$(median sweep wall_s) s / $(median sweep capture_s) s (+$overhead %)" "≤ +10 %" \
    "$(met "$overhead" "<=" 10)"

# The replay bar over a one-hour session: its index, moves in time, a step back, 20x.
echo "running e2e_replay" >&2
for ((i = 0; i < repeat; i++)); do
    e2e_lines+=("scenario=replay $("$build/bench/e2e_replay" 3600 2>/dev/null)")
done
row "replay of an hour (about 107 MB): index on its own thread / longest hold of the window" \
    "$(median replay index_ms) ms / $(median replay index_hold_ms) ms" "hold ≤ 50 ms" \
    "$(met "$(median replay index_hold_ms)" "<=" 50)"
for move in seek10 seek50 seek90 back50 back10 back90 stepback90; do
    figure=$(median replay "${move}_ms")
    row "replay of an hour: $move to the first frame painted (longest hold)" \
        "$figure ms ($(median replay "${move}_hold_ms") ms)" "≤ 200 ms" "$(met "$figure" "<=" 200)"
done
row "replay of an hour at 20x: samples taken and drawn a second (longest hold)" \
    "$(median replay play20x_samples_per_s) ($(median replay play20x_hold_ms) ms)" "10,000" \
    "$(met 9900 "<=" "$(median replay play20x_samples_per_s)")"

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
echo "| What | Figure (median of $repeat) | Target | Met |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
