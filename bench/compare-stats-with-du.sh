#!/bin/sh
# Times `brimlora-bench stats DIR` against `du -s DIR` on a warm cache, alternating the two, and prints
# the median of each and their ratio. Usage: compare-stats-with-du.sh BENCH DIR [RUNS]
set -eu
bench=$1
dir=$2
runs=${3:-7}

now_ns() { date +%s%N; }
du -s "$dir" >/dev/null
"$bench" stats "$dir" >/dev/null

du_times=""
stats_times=""
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(now_ns); du -s "$dir" >/dev/null; middle=$(now_ns)
    "$bench" stats "$dir" >/dev/null; end=$(now_ns)
    du_times="$du_times $(( (middle - start) / 1000 ))"
    stats_times="$stats_times $(( (end - middle) / 1000 ))"
    i=$((i + 1))
done

median() { printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
du_median=$(median "$du_times")
stats_median=$(median "$stats_times")
echo "stats: $("$bench" stats "$dir")"
echo "du -s median ${du_median} us, stats median ${stats_median} us over $runs runs"
awk -v s="$stats_median" -v d="$du_median" 'BEGIN { printf "ratio stats/du = %.3f\n", s / d }'
