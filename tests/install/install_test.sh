#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files land where a desktop
# looks for them, the manifest removes every one of them again, and the
# installed tree still works after it has been moved, through its bin link.
# usage: install_test.sh BUILD_DIR FIXTURES_DIR DDS_PROBE
set -euo pipefail
build=$1 fixtures=$2 probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
cp "$build/install_manifest.txt" "$work/manifest"

# Layout.
[[ -L $prefix/bin/vantor ]] || fail "bin/vantor is not a link"
[[ $(readlink "$prefix/bin/vantor") == ../lib/vantor/vantor ]] ||
  fail "bin/vantor points at $(readlink "$prefix/bin/vantor"), not at ../lib/vantor/vantor"
[[ -x $prefix/lib/vantor/vantor && ! -L $prefix/lib/vantor/vantor ]] || fail "no executable in lib/vantor"
[[ -f $prefix/lib/vantor/vantor-window.so ]] || fail "the window module is not beside the executable"
# Console runs never load Qt: only the window module links it.
! ldd "$prefix/lib/vantor/vantor" | grep -q 'libQt6' || fail "the executable itself links Qt"
ldd "$prefix/lib/vantor/vantor-window.so" | grep -q 'libQt6Widgets' || fail "the window module does not link Qt Widgets"
for file in lib/vantor/vantor.html share/man/man1/vantor.1.gz \
  share/bash-completion/completions/vantor share/applications/vantor.desktop \
  share/metainfo/example.tarnwell.vantor.metainfo.xml \
  share/icons/hicolor/scalable/apps/vantor.svg share/doc/vantor/copyright; do
  [[ -s $prefix/$file ]] || fail "$file is missing or empty"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/vantor.png"
  [[ -s $png ]] || fail "no ${size}x${size} icon"
  [[ $(identify -format '%m %w %h' "$png") == "PNG $size $size" ]] ||
    fail "${size}x${size}/apps/vantor.png is $(identify -format '%m %w %h' "$png")"
done
# The shipped theme and nothing of the build system beside it.
[[ -s $prefix/lib/vantor/gfx/handdrawn.zip ]] || fail "the handdrawn theme is not installed"
stray=$(find "$prefix/lib/vantor/gfx" -mindepth 1 ! -name '*.zip')
[[ -z $stray ]] || fail "gfx/ holds more than theme archives: $stray"
zcat "$prefix/share/man/man1/vantor.1.gz" | cmp -s - "$build/docs/vantor.1" || fail "vantor.1.gz is not the man page"

# The desktop entry names what the installation holds.
desktop="$prefix/share/applications/vantor.desktop"
grep -qx 'Exec=vantor %f' "$desktop" || fail "Exec is not 'vantor %f'"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "Icon=$icon has no icon file"
grep -q '^MimeType=.*image/vnd\.adobe\.photoshop;' "$desktop" || fail "no PSD MIME type"
grep -q '<launchable type="desktop-id">vantor.desktop</launchable>' \
  "$prefix/share/metainfo/example.tarnwell.vantor.metainfo.xml" || fail "metainfo does not launch vantor.desktop"

# Uninstall by the manifest leaves nothing behind.
cp -a "$prefix" "$work/copy"
[[ $(wc -l <"$work/manifest") -gt 10 ]] || fail "manifest too short"
grep -qx "$prefix/bin/vantor" "$work/manifest" || fail "the bin link is not in the manifest"
xargs -d '\n' rm -f <"$work/manifest"
left=$(find "$prefix" ! -type d)
[[ -z $left ]] || fail "left after removing the manifest's files: $left"

# The tree works wherever it is moved: the link is relative and the program
# finds its folder from its real path.
moved="$work/moved"
mv "$work/copy" "$moved"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
[[ $("$moved/bin/vantor" -v) == 2.2 ]] || fail "bin/vantor -v does not print 2.2"

# A relative output folder is taken from the program's folder (lib/vantor),
# not from the link's folder nor the working folder.
mkdir -p "$moved/lib/vantor/out" "$moved/bin/out" "$work/cwd/out"
(cd "$work/cwd" && "$moved/bin/vantor" -i "$fixtures/rgb8-1layer-101x55.psd" -o out) >"$work/run.log" 2>&1
grep -qx 'Conversion complete' "$work/run.log" || { cat "$work/run.log"; fail "no 'Conversion complete'"; }
dds="$moved/lib/vantor/out/rgb8-1layer-101x55.dds"
[[ -f $dds ]] || fail "no DDS in lib/vantor/out (bin/out: $(ls "$moved/bin/out"), cwd/out: $(ls "$work/cwd/out"))"
[[ -z $(ls -A "$moved/bin/out" "$work/cwd/out" | grep -v ':$' | grep .) ]] || fail "output went to the wrong folder too"
facts=$("$probe" "$dds")
for want in "width 101" "height 55" "mips 7" "chain ok"; do
  grep -qx "$want" <<<"$facts" || fail "DDS: expected '$want', got: $facts"
done
[[ ! -e $XDG_CONFIG_HOME/Tarnwell ]] || fail "a console run wrote a configuration"
echo "installed, moved, converted and uninstalled cleanly"
