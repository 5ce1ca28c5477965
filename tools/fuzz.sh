#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS seconds: build/fuzz.sh BUILD SECONDS FIXTURES.
# A target that stops on a finding is started again until its time is up, so
# one crash does not end the run; each finding stays in BUILD/findings/<target>.
# Coverage reached (cov: edges, ft: features) is the last line of each log.
# Seeds for the theme and update targets are made here, in BUILD/seeds.
set -uo pipefail
build=$1 seconds=$2 fixtures=$3

dict_for() {
    case $1 in
        psd_check_fuzz | psd_load_fuzz) echo "fuzz/psd.dict" ;;
        ini_fuzz) echo "fuzz/ini.dict" ;;
        theme_fuzz) echo "fuzz/theme.dict" ;;
        update_reply_fuzz) echo "fuzz/update_reply.dict" ;;
    esac
}

seeds_for() {
    case $1 in
        psd_check_fuzz | psd_load_fuzz) echo "$fixtures/psd tests/data/psd" ;;
        ini_fuzz) echo "tests/data/config" ;;
        theme_fuzz | update_reply_fuzz) echo "$build/seeds/$1" ;;
    esac
}

# Small theme archives from gfx/handdrawn (its theme.cfg with three of its
# smallest pictures, and theme.cfg alone, deflated by the packing tool; the
# same stored), the bare theme.cfg, and a few update replies and urls.
make_seeds() {
    local theme=$build/seeds/theme_fuzz reply=$build/seeds/update_reply_fuzz
    local parts=$build/seeds/theme-parts
    rm -rf "$theme" "$reply" "$parts"
    mkdir -p "$theme" "$reply" "$parts/small" "$parts/cfg"
    cp gfx/handdrawn/theme.cfg gfx/handdrawn/{delete,favfolder,infolder}_16.png "$parts/small/"
    cp gfx/handdrawn/theme.cfg "$parts/cfg/"
    python3 tools/make_theme_zip.py "$parts/small" "$theme/small.zip" || return 1
    python3 tools/make_theme_zip.py "$parts/cfg" "$theme/cfg.zip" || return 1
    python3 -c 'import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    z.write(sys.argv[2], "theme.cfg")' "$theme/stored.zip" gfx/handdrawn/theme.cfg || return 1
    cp gfx/handdrawn/theme.cfg "$theme/theme.cfg"
    rm -rf "$parts"
    printf 'HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n220\r\n\r\n' >"$reply/ok"
    printf 'HTTP/1.1 200 OK\r\n\r\n  \xc3\xa9t\xc3\xa9 \x00\r\n\r\n' >"$reply/utf8"
    printf 'HTTP/1.0 404 Not Found\r\n' >"$reply/no-body"
    printf 'http://updates.example.org:8080/check/version.txt' >"$reply/url"
    printf 'http://[::1]:80' >"$reply/url-ipv6"
}
make_seeds || { echo "fuzz: could not make the seeds" >&2; exit 1; }

for target in psd_check_fuzz psd_load_fuzz ini_fuzz theme_fuzz update_reply_fuzz; do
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
