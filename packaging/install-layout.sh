#!/usr/bin/env bash
# Installs the build below a fresh prefix with --strip, as a user would with --prefix, and checks what goes
# where: a stripped program, its helper in the prefix's libexec folder, the polkit action naming that very
# helper, the manual page and the desktop's files.
# Arguments: the build folder and cmake.
set -euo pipefail
build=$1
cmake=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v readelf >/dev/null || fail "readelf is missing (tools/install-deps installs binutils)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/a prefix"
"$cmake" --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "the install failed"; }

for wanted in bin/brimlora libexec/brimlora/brimlora-drop-caches share/man/man1/brimlora.1.gz \
  share/applications/org.brimlora.Brimlora.desktop share/metainfo/org.brimlora.Brimlora.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.brimlora.Brimlora.svg share/doc/brimlora/copyright; do
  [ -f "$prefix/$wanted" ] || fail "$wanted is not installed"
done
for program in bin/brimlora libexec/brimlora/brimlora-drop-caches; do
  readelf -S "$prefix/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done
policy="$prefix/share/polkit-1/actions/org.brimlora.Brimlora.drop-caches.policy"
[ -f "$policy" ] || fail "the polkit action is not installed"
grep -qF ">$prefix/libexec/brimlora/brimlora-drop-caches</annotate>" "$policy" ||
  fail "the polkit action does not name the helper of this prefix"
zcat "$prefix/share/man/man1/brimlora.1.gz" | grep -qF "$prefix/libexec/brimlora/brimlora-drop-caches" ||
  fail "the manual page does not name the installed helper"
echo "installed below $prefix as expected"
