#!/usr/bin/env bash
# The installed completion, loaded the way bash-completion loads it on
# demand, offers the options and their values. The expected lists are written
# out by hand.
# usage: completion_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install"

# Loaded lazily from XDG_DATA_DIRS, as it is from /usr/share once installed.
export XDG_DATA_DIRS="$work/prefix/share" BASH_COMPLETION_USER_DIR="$work/none"
source /usr/share/bash-completion/bash_completion || fail "bash-completion is not installed"
__load_completion vantor || fail "bash-completion does not find share/bash-completion/completions/vantor"
[[ $(complete -p vantor) == "complete -F _vantor vantor" ]] || fail "complete -p vantor: $(complete -p vantor)"

# complete LINE WORD...: the words as readline splits LINE (it breaks at "=").
offered() {
  COMP_LINE=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _vantor vantor "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
sorted() { printf '%s\n' "$@" | sort | tr '\n' ' '; }
expect() {  # expect WHAT GOT WANT...
  local what=$1 got=$2
  shift 2
  [[ $got == "$(sorted "$@")" ]] || fail "$what: offered [$got], expected [$(sorted "$@")]"
}

expect "--resize-al" "$(offered 'vantor --resize-al' vantor --resize-al)" --resize-algorithm=
expect "--resize-algorithm=" "$(offered 'vantor --resize-algorithm=' vantor --resize-algorithm =)" \
  box bilinear bspline bicubic catmullrom lanczos
expect "--resize-algorithm=b" "$(offered 'vantor --resize-algorithm=b' vantor --resize-algorithm = b)" \
  box bilinear bspline bicubic
expect "--wm-image-position=bottom" \
  "$(offered 'vantor --wm-image-position=bottom' vantor --wm-image-position = bottom)" \
  bottomleft bottomcenter bottomright
expect "--file-timestamp=" "$(offered 'vantor --file-timestamp=' vantor --file-timestamp =)" \
  current original custom
expect "-c" "$(offered 'vantor -i a.psd -c ' vantor -i a.psd -c '')" dds
expect "--fl" "$(offered 'vantor --fl' vantor --fl)" --flip-horizontal --flip-vertical
expect "--wm-text-a" "$(offered 'vantor --wm-text-a' vantor --wm-text-a)" \
  --wm-text-alignment= --wm-text-antialiasing
expect "-q" "$(offered 'vantor -q' vantor -q)" -q
# The profile-only key is not a command-line option.
expect "--wm-solid" "$(offered 'vantor --wm-solid' vantor --wm-solid)"

# Files: a lone argument and -i are documents or folders (a folder of them), -o a folder.
mkdir -p "$work/files/sub" && touch "$work/files/a.psd" "$work/files/B.PSD" "$work/files/c.txt"
cd "$work/files"
expect "lone argument" "$(offered 'vantor ' vantor '')" a.psd B.PSD sub
expect "-i" "$(offered 'vantor -i ' vantor -i '')" a.psd B.PSD sub
expect "--input=" "$(offered 'vantor --input=' vantor --input = '')" a.psd B.PSD sub
expect "-o" "$(offered 'vantor -i a.psd -o ' vantor -i a.psd -o '')" sub
expect "--profile=" "$(offered 'vantor --profile=' vantor --profile = '')" a.psd B.PSD c.txt sub
echo "completion offers the options, their values and the right files"
