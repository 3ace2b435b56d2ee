#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it for real, runs the program, removes it
# and checks that nothing it brought is left. Exit status 77: skipped (no dpkg, not root, or the machine
# already has something of the package's that the test must not take over).
# Arguments: the build folder and cpack.
set -euo pipefail
build=$1
cpack=$2
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v dpkg >/dev/null || skip "no dpkg on this system"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg-shlibdeps lintian readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps installs it)"
done

work=$(mktemp -d)
installed=
cleanup() {
  if [ -n "$installed" ]; then dpkg -r brimlora >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# One round trip at a time on this machine: two would install and remove the same package under each
# other (test runs of several build folders, or of several checkouts, share the system).
# In /run, which only root can write, so no one can plant a link in its place.
exec 9>/run/brimlora-package-test.lock
flock -w 900 9 || fail "another package test holds the lock"

if dpkg-query -W -f='${db:Status-Abbrev}' brimlora 2>/dev/null | grep -q '^.i'; then
  skip "a brimlora package is installed here; it is left alone"
fi

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/brimlora_*.deb)
[ -f "$deb" ] || fail "no package was made"

dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's|/$||' | grep . >"$work/paths"
for wanted in /usr/bin/brimlora /usr/libexec/brimlora/brimlora-drop-caches \
  /usr/share/applications/org.brimlora.Brimlora.desktop \
  /usr/share/icons/hicolor/scalable/apps/org.brimlora.Brimlora.svg \
  /usr/share/metainfo/org.brimlora.Brimlora.metainfo.xml \
  /usr/share/polkit-1/actions/org.brimlora.Brimlora.drop-caches.policy \
  /usr/share/man/man1/brimlora.1.gz /usr/share/doc/brimlora/copyright; do
  grep -qx "$wanted" "$work/paths" || fail "the package lacks $wanted"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6core6 || fail "the dependencies were not read from the libraries"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  { grep -v '^running with root privileges' "$work/lintian.log"; fail "lintian reports errors"; }

# What exists before the install stays after the removal; a file of the package that exists already
# would be taken over by dpkg and then removed, so the test does not go on.
: >"$work/existing"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    [ -d "$path" ] && [ ! -L "$path" ] || skip "$path exists already"
    echo "$path" >>"$work/existing"
  fi
done <"$work/paths"

installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
readelf -S /usr/bin/brimlora | grep -q '\.debug_info' && fail "the installed program is not stripped"
grep -q '/usr/libexec/brimlora/brimlora-drop-caches<' \
  /usr/share/polkit-1/actions/org.brimlora.Brimlora.drop-caches.policy ||
  fail "the polkit action does not name the installed helper"
version=$(QT_QPA_PLATFORM=offscreen /usr/bin/brimlora --version) || fail "brimlora --version failed"
echo "$version" | grep -q '^Brimlora ' || fail "unexpected version text: $version"

dpkg -r brimlora >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r failed"; }
installed=
if dpkg-query -W -f='${db:Status-Abbrev}' brimlora 2>/dev/null | grep -q '^.[^n]'; then
  fail "dpkg still records the package: $(dpkg-query -W -f='${db:Status-Abbrev}' brimlora)"
fi
while read -r path; do
  grep -qx "$path" "$work/existing" && continue
  if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left after the removal"; fi
done <"$work/paths"
echo "installed, ran ($version) and removed without a trace"
