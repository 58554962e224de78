#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary folder and runs the
# unpacked program: its version and a command-line export, which must match
# the export of the program in the build folder.
set -euo pipefail
build="$1"
effect="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/vexlume_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6opengl6 libqt6gui6 libqt6core6 libgl1 libglu1-mesa libzip4; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/vexlume"
[ -x "$program" ] || fail "no usr/bin/vexlume in the package"
[ -f "$work/root/usr/share/applications/vexlume.desktop" ] || fail "no desktop entry in the package"
[ -f "$work/root/usr/share/man/man1/vexlume.1.gz" ] || fail "no compressed manual page in the package"
[ -f "$work/root/usr/share/doc/vexlume/copyright" ] || fail "no copyright file in the package"
[ -f "$work/root/usr/share/doc/vexlume/changelog.gz" ] || fail "no changelog in the package"
file "$program" | grep -q ', stripped' || fail "the program in the package is not stripped"
metainfo="$work/root/usr/share/metainfo/org.tandrel.Vexlume.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metainfo in the package"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli refuses the metainfo"; }

# Lintian judges the package as Debian's archive would: any error or warning
# fails (we run as root in CI, which lintian only remarks on).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -E '^(E|W): ' "$work/lintian.log"; then fail "lintian found the above"; fi

export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY
[ "$("$program" --version)" = "Vexlume 1.1" ] || fail "the unpacked program's version"
"$program" "$effect" -shader "$work/packaged.shader" || fail "the unpacked program's export"
"$build/src/vexlume" "$effect" -shader "$work/built.shader" || fail "the built program's export"
cmp "$work/packaged.shader" "$work/built.shader" || fail "the exports differ"
# The desktop part, loaded from the package's library folder: the Game
# Check of the same effect answers as the built program's.
set +e
packaged="$("$program" "$effect" -check 2>&1)"; packagedStatus=$?
built="$("$build/src/vexlume" "$effect" -check 2>&1)"; builtStatus=$?
set -e
[ "$packagedStatus" = "$builtStatus" ] && [ "$packaged" = "$built" ] ||
  fail "the unpacked program's -check ($packagedStatus: $packaged) is not the built one's ($builtStatus)"
echo "deb: all checks passed ($(basename "$deb"))"
