#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS seconds: build/fuzz.sh BUILD SECONDS FIXTURES.
# A target that stops on a finding is started again until its time is up, so
# one crash does not end the run; each finding stays in BUILD/findings/<target>.
# Coverage reached (cov: edges, ft: features) is the last line of each log.
set -uo pipefail
build=$1 seconds=$2 fixtures=$3

dict_for() {
    case $1 in
        psd_check_fuzz | psd_load_fuzz) echo "fuzz/psd.dict" ;;
        ini_fuzz) echo "fuzz/ini.dict" ;;
    esac
}

seeds_for() {
    case $1 in
        psd_check_fuzz | psd_load_fuzz) echo "$fixtures/psd tests/data/psd" ;;
        ini_fuzz) echo "tests/data/config" ;;
    esac
}

for target in psd_check_fuzz psd_load_fuzz ini_fuzz; do
    corpus=$build/corpus/$target findings=$build/findings/$target
    mkdir -p "$corpus" "$findings"
    seeds=$(seeds_for $target)
    for d in $seeds; do
        [ -d "$d" ] || { echo "fuzz: no seed folder $d" >&2; exit 1; }
    done
    echo "== $target for $seconds s"
    : >"$findings/log.txt"
    end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
            "$build/fuzz/$target" "$corpus" $seeds -max_total_time=$((end - SECONDS)) \
            -dict="$(dict_for $target)" -max_len=65536 -timeout=20 -print_final_stats=1 \
            -artifact_prefix="$findings/" >>"$findings/log.txt" 2>&1
        status=$?
        ((status == 0)) && break
        grep -E '^SUMMARY|Test unit written' "$findings/log.txt" | tail -2
    done
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$findings/log.txt" | tail -1
done
ls "$build"/findings/*/ | grep -E '^(crash|leak|timeout|oom|slow-unit)-' || echo "fuzz: no findings"
