#!/bin/sh
# Times the walks against du -s and, when installed, gdu -n, alternating the programs run by run, and
# prints the medians and the ratios:
#   brimlora-bench stats TREE   (a 200,000-file tree)
#   brimlora-bench scan HOME    (the smart scan of a 500,000-file synthetic home)
# then the scan's peak memory on a 100,000- and the 500,000-file home, and the longest gap of a 10 ms
# timer on the store's thread during a scan, and how soon a stopped measure ends on every thread. With --cold (as root) the tree is also timed with the page
# cache dropped before every run.
# Then one line per shape, "SHAPE warm|cold: ratio ours/du = R, ours/gdu = G" (G "n/a" without gdu):
# chains of 8,000 and 30,000 folders, one flat folder of 200,000 files (warm, and cold with --cold),
# 200,000 files in small folders (cold, with --cold), and the smart scan of a 520,000-file home whose
# Trash holds 100,000 entries (with its peak memory). Then combs (a chain with a side folder at every
# level) of 2,000 and 30,000 levels, warm: "comb 30,000 levels warm: ratio ours/du = R, peak memory MB M"
# and "comb N levels warm: ms T" for each. With --cold, last, the smart scan of that 520,000-file home with the
# page cache dropped, against du -s, with the system CPU time each spends (a cold walk's threads can spend
# it spinning in the kernel): "home 520,000 files with a Trash of 100,000 entries cold: ratio ours/du = R,
# system seconds ours S, du D".
# Missing fixture trees are built first, under DATA (default /tmp/brimlora-bench).
# Usage: compare-walks.sh BENCH [--cold] [DATA] [RUNS]
set -eu
bench=$1
shift
cold=no
if [ "${1:-}" = "--cold" ]; then
    cold=yes
    shift
fi
data=${1:-/tmp/brimlora-bench}
runs=${2:-9}
[ "$runs" -ge 7 ] || runs=7

tree=$data/tree200k
home=$data/home500k
small=$data/home100k
chain8k=$data/chain8k
chain30k=$data/chain30k
flat=$data/flat200k
smallfolders=$data/small200k
trashhome=$data/home520k
comb2k=$data/comb2k
comb30k=$data/comb30k
mkdir -p "$data"
[ -d "$tree" ] || "$bench" tree "$tree" 200000 >/dev/null
[ -d "$home" ] || "$bench" home "$home" 500000 >/dev/null
[ -d "$small" ] || "$bench" home "$small" 100000 >/dev/null
[ -d "$chain8k" ] || "$bench" tree "$chain8k" 8000 chain >/dev/null
[ -d "$chain30k" ] || "$bench" tree "$chain30k" 30000 chain >/dev/null
[ -d "$flat" ] || "$bench" tree "$flat" 200000 flat >/dev/null
[ -d "$smallfolders" ] || "$bench" tree "$smallfolders" 200000 small >/dev/null
[ -d "$comb2k" ] || "$bench" tree "$comb2k" 2000 comb >/dev/null
[ -d "$comb30k" ] || "$bench" tree "$comb30k" 30000 comb >/dev/null
if [ ! -d "$trashhome" ]; then
    "$bench" home "$trashhome" 420000 >/dev/null
    # 100,000 entries in the Trash: one-byte files, every hundredth a folder of three.
    mkdir -p "$trashhome/.Trash"
    (cd "$trashhome/.Trash" && seq 0 99999 | awk '$1 % 100 { print "entry" $1 }' | xargs touch)
    (cd "$trashhome/.Trash" && for i in $(seq 0 100 99999); do
        mkdir "folder$i" && echo x >"folder$i/a" && echo x >"folder$i/b" && echo x >"folder$i/c"
    done)
fi

have_gdu=no
command -v gdu >/dev/null 2>&1 && have_gdu=yes

now_ns() { date +%s%N; }
median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches; }

# time_us PREPARE COMMAND...: microseconds of one run of COMMAND, PREPARE run first and not timed.
time_us() {
    prepare=$1
    shift
    $prepare
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    end=$(now_ns)
    echo $(((end - start) / 1000))
}

# time_sys PREPARE COMMAND...: microseconds and system CPU milliseconds (its threads' included) of one
# run of COMMAND, PREPARE run first and counted in neither.
# The shell's times are read in the shell itself: a command substitution would read its own.
times_before=$(mktemp)
times_after=$(mktemp)
trap 'rm -f "$times_before" "$times_after"' EXIT
children_sys_ms() {
    sed -n 2p "$1" | awk '{ split($2, t, "m"); sub(/s$/, "", t[2]); printf "%d\n", (t[1] * 60 + t[2]) * 1000 }'
}
time_sys() {
    prepare=$1
    shift
    $prepare
    times >"$times_before"
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    end=$(now_ns)
    times >"$times_after"
    echo "$(((end - start) / 1000)) $(($(children_sys_ms "$times_after") - $(children_sys_ms "$times_before")))"
}

# measure PREPARE DIR OURS...: alternates OURS, du -s DIR and gdu -n DIR; sets ours, du_median and
# gdu_median (0 without gdu).
measure() {
    prepare=$1
    dir=$2
    shift 2
    ours_times=""
    du_times=""
    gdu_times=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        ours_times="$ours_times $(time_us "$prepare" "$@")"
        du_times="$du_times $(time_us "$prepare" du -s "$dir")"
        [ "$have_gdu" = no ] || gdu_times="$gdu_times $(time_us "$prepare" gdu -n "$dir")"
        i=$((i + 1))
    done
    ours=$(median "$ours_times")
    du_median=$(median "$du_times")
    gdu_median=0
    [ "$have_gdu" = no ] || gdu_median=$(median "$gdu_times")
}

# compare LABEL PREPARE DIR OURS...: measures, then reports in separate lines.
compare() {
    label=$1
    shift
    measure "$@"
    echo "$label: ours median ${ours} us, du -s median ${du_median} us over $runs runs"
    awk -v s="$ours" -v d="$du_median" -v l="$label" 'BEGIN { printf "%s: ratio ours/du = %.3f\n", l, s / d }'
    if [ "$have_gdu" = yes ]; then
        echo "$label: gdu -n median ${gdu_median} us"
        awk -v s="$ours" -v g="$gdu_median" -v l="$label" 'BEGIN { printf "%s: ratio ours/gdu = %.3f\n", l, s / g }'
    fi
}

warm() { :; }

# shape LABEL PREPARE DIR OURS...: measures, ending in one line "LABEL: ratio ours/du = R, ours/gdu = G".
shape() {
    label=$1
    shift
    measure "$@"
    echo "$label: medians ours ${ours} us, du -s ${du_median} us, gdu -n ${gdu_median} us over $runs runs"
    awk -v s="$ours" -v d="$du_median" -v g="$gdu_median" -v l="$label" 'BEGIN {
        printf "%s: ratio ours/du = %.3f, ours/gdu = ", l, s / d
        if (g > 0) printf "%.3f\n", s / g; else print "n/a" }'
}

# One untimed pass each, so the first timed run meets the same warm cache as the others.
"$bench" stats "$tree" >/dev/null
du -s "$tree" "$home" >/dev/null
[ "$have_gdu" = no ] || gdu -n "$tree" >/dev/null
[ "$have_gdu" = no ] || gdu -n "$home" >/dev/null
"$bench" scan "$home" >/dev/null

echo "cores $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "stats: $("$bench" stats "$tree")"
compare "stats warm" warm "$tree" "$bench" stats "$tree"
compare "scan warm" warm "$home" "$bench" scan "$home"
if [ "$cold" = yes ]; then
    compare "stats cold" drop_caches "$tree" "$bench" stats "$tree"
fi

echo "scan of 100,000 files: $("$bench" scan "$small" | grep 'peak memory')"
echo "scan of 500,000 files: $("$bench" scan "$home" | grep 'peak memory')"
"$bench" stall "$home"
"$bench" cancel "$tree"

for warmed in "$chain8k" "$chain30k" "$flat" "$trashhome"; do
    du -s "$warmed" >/dev/null
done
"$bench" scan "$trashhome" >/dev/null
shape "chain 8,000 levels warm" warm "$chain8k" "$bench" stats "$chain8k"
shape "chain 30,000 levels warm" warm "$chain30k" "$bench" stats "$chain30k"
shape "flat 200,000 files warm" warm "$flat" "$bench" stats "$flat"
shape "home 520,000 files with a Trash of 100,000 entries warm" warm "$trashhome" "$bench" scan "$trashhome"
echo "scan of 520,000 files with a Trash of 100,000 entries: $("$bench" scan "$trashhome" | grep 'peak memory')"
du -s "$comb2k" "$comb30k" >/dev/null
measure warm "$comb2k" "$bench" stats "$comb2k"
comb2k_us=$ours
measure warm "$comb30k" "$bench" stats "$comb30k"
comb_peak=$("$bench" stats "$comb30k" --peak | sed -n 's/^peak memory MB //p')
awk -v s="$ours" -v d="$du_median" -v m="$comb_peak" 'BEGIN {
    printf "comb 30,000 levels warm: ratio ours/du = %.3f, peak memory MB %s\n", s / d, m }'
awk -v t="$comb2k_us" 'BEGIN { printf "comb 2,000 levels warm: ms %.1f\n", t / 1000 }'
awk -v t="$ours" 'BEGIN { printf "comb 30,000 levels warm: ms %.1f\n", t / 1000 }'
if [ "$cold" = yes ]; then
    shape "chain 8,000 levels cold" drop_caches "$chain8k" "$bench" stats "$chain8k"
    shape "flat 200,000 files cold" drop_caches "$flat" "$bench" stats "$flat"
    shape "bushy 200,000 files in small folders cold" drop_caches "$smallfolders" "$bench" stats "$smallfolders"
    # A minute without drops first, so that other work on the machine finds its cache again.
    sleep 60
    ours_times=""
    ours_sys=""
    du_times=""
    du_sys=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        set -- $(time_sys drop_caches "$bench" scan "$trashhome")
        ours_times="$ours_times $1"
        ours_sys="$ours_sys $2"
        set -- $(time_sys drop_caches du -s "$trashhome")
        du_times="$du_times $1"
        du_sys="$du_sys $2"
        i=$((i + 1))
    done
    awk -v s="$(median "$ours_times")" -v d="$(median "$du_times")" -v os="$(median "$ours_sys")" \
        -v ds="$(median "$du_sys")" 'BEGIN {
        printf "home 520,000 files with a Trash of 100,000 entries cold: ratio ours/du = %.3f, ", s / d
        printf "system seconds ours %.2f, du %.2f\n", os / 1000, ds / 1000 }'
fi
