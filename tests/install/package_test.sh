#!/usr/bin/env bash
# The Debian package as CPack builds it: its name and version, the files a
# desktop needs, and a Depends line that covers every shared library the
# executable really loads (found here with objdump and dpkg -S, not with
# dpkg-shlibdeps, which built the line).
# usage: package_test.sh BUILD_DIR
set -eu  # no pipefail: the greps below stop reading early on purpose
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/vantor_*.deb)
[[ $(basename "$deb") == vantor_2.2_amd64.deb ]] || fail "package file is $(basename "$deb")"
[[ $(dpkg-deb -f "$deb" Package) == vantor ]] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == 2.2 ]] || fail "Version: $(dpkg-deb -f "$deb" Version)"
[[ $(dpkg-deb -f "$deb" Section) == graphics ]] || fail "Section: $(dpkg-deb -f "$deb" Section)"

dpkg-deb -c "$deb" | awk '{print $6, $7, $8}' | sed -e 's|^\./||' -e 's/ *$//' >"$work/contents"
for file in usr/lib/vantor/vantor usr/lib/vantor/vantor.html usr/share/man/man1/vantor.1.gz \
  usr/share/bash-completion/completions/vantor usr/share/applications/vantor.desktop \
  usr/share/metainfo/example.tarnwell.vantor.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/vantor.svg usr/share/icons/hicolor/48x48/apps/vantor.png; do
  grep -q "^$file\$" "$work/contents" || fail "$file is not in the package"
done
grep -qx 'usr/bin/vantor -> ../lib/vantor/vantor' "$work/contents" || fail "no usr/bin/vantor link"

dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/lib/vantor/vantor" | grep -q ', stripped' || fail "the executable is not stripped"

depends=$(dpkg-deb -f "$deb" Depends)
[[ -n $depends ]] || fail "no Depends"
for lib in $(objdump -p "$work/root/usr/lib/vantor/vantor" | awk '/NEEDED/ {print $2}'); do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ {print $NF; exit}')
  [[ -n $path ]] || fail "cannot find $lib on this machine"
  # dpkg knows a library by the path its package ships, /lib or /usr/lib.
  real=$(readlink -f "$path")
  owner=""
  for candidate in "$path" "$real" "${real#/usr}" "/usr$path"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1 || true)
    [[ -n $owner ]] && break
  done
  [[ -n $owner ]] || fail "no package owns $lib"
  sed 's/, /\n/g' <<<"$depends" | awk '{print $1}' | grep -qxF "$owner" || fail "$lib ($owner) is linked but not in Depends: $depends"
done
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
