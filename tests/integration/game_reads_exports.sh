#!/usr/bin/env bash
# The game judges our shader scripts: Debian's ioquake3 engine, started
# headless under a virtual X server on OpenArena's data, loads exported scripts from a mod
# folder; any warning about them fails the test. A broken script is loaded
# beside them to show that the engine's warnings are seen at all.
# Arguments: the build folder.
set -euo pipefail
build="$1"
vexlume="$build/src/vexlume"
writer="$build/tests/effect_writer"
mapper="$build/tests/game_map_writer"
engine=/usr/lib/ioquake3/ioquake3
data=/usr/share/games/openarena
if [ ! -x "$engine" ] || [ ! -d "$data/baseoa" ]; then
  echo "ioquake3 or OpenArena's data is missing: run scripts/install-deps" >&2
  exit 1
fi
work="$(mktemp -d)"
xvfbPid=
trap '[ -z "$xvfbPid" ] || kill "$xvfbPid" 2>/dev/null; rm -rf "$work"' EXIT
# One virtual X server for the engine and the editor, on a display it picks
# itself: choosing a free number first and starting a server on it after
# (as xvfb-run -a does) races with any other server starting meanwhile. It
# never resets between the programs run on it (see scripts/test).
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "FAIL: the virtual X server did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -1 "$work/display")"
scripts="$work/home/vxtest/scripts"
mkdir -p "$scripts"

# The default effect, the same with the work-around, and every field at its
# longest valid value (texture and editor image of 63 characters, a shader
# name of 63 with 1000 particles, a two-factor blend).
"$writer" "$work/default.vxl" 10 mymap myeffect textures/sfx/fan.tga \
  textures/vexlume/editor.tga blend
long63="textures/$(printf 'l%.0s' $(seq 1 46))/abc.tga"
"$writer" "$work/longest.vxl" 1000 "maps.v2/$(printf 'm%.0s' $(seq 1 16))" \
  "$(printf 'e%.0s' $(seq 1 24))" "$long63" "$long63" "GL_ONE_MINUS_DST_ALPHA GL_ONE_MINUS_SRC_COLOR"
"$vexlume" "$work/default.vxl" -shader "$scripts/vx_default.shader"
"$vexlume" "$work/default.vxl" -shader "$scripts/vx_workaround.shader" -workaround
"$vexlume" "$work/longest.vxl" -shader "$scripts/vx_longest.shader"
"$vexlume" "$work/longest.vxl" -shader "$scripts/vx_nopicmip.shader" -nopicmip
if [ "$(grep -c '^nopicmip' "$scripts/vx_nopicmip.shader")" != 1000 ]; then
  echo "FAIL: -nopicmip did not give every shader its line"; exit 1
fi
# Every shape and the rise, both ways: a white texture of the mod's own,
# particles standing still (speed 0) so that only the rise moves them.
maps="$work/home/vxtest/maps"
mkdir -p "$maps" "$work/home/vxtest/textures/vx"
"$mapper" texture "$work/home/vxtest/textures/vx/white.tga"
white=textures/vx/white.tga
"$writer" "$work/rise.vxl" 30 vxmap vxrise $white $white add shapes=1,2,3 rise=120,2 speed=0
"$writer" "$work/arc.vxl" 30 vxmap vxarc $white $white blend shapes=2,1,0 rise=-40,1
"$writer" "$work/flat.vxl" 30 vxmap vxflat $white $white add shapes=3,3,3 speed=0
# One particle standing still, opaque, with a picture of four colours: the
# same at every moment, for the engine's picture and ours to be compared.
"$mapper" texture "$work/home/vxtest/textures/vx/quad.tga" quadrants
"$writer" "$work/still.vxl" 1 vxmap vxstill textures/vx/quad.tga textures/vx/quad.tga \
  "GL_ONE GL_ZERO" speed=0
for f in rise arc flat still; do
  "$vexlume" "$work/$f.vxl" -shader "$scripts/vx_$f.shader"
  "$mapper" map "$work/$f.vxl" "$maps/vx$f.bsp"
done
printf 'textures/broken/x_1\r\n{\r\nqer_editorimage a b\r\n' > "$scripts/zz_control.shader"

log="$work/engine.log"
timeout 120 "$engine" \
  +set fs_basepath "$data" +set com_basegame baseoa +set fs_homepath "$work/home" \
  +set fs_game vxtest +set developer 1 +set s_initsound 0 +set cl_renderer opengl1 \
  +set r_fullscreen 0 +set in_nograb 1 +shaderlist +quit > "$log" 2>&1 || true

status=0
for f in vx_default vx_workaround vx_longest vx_nopicmip vx_rise vx_arc vx_flat vx_still; do
  if ! grep -q "loading 'scripts/$f.shader'" "$log"; then
    echo "FAIL: the engine did not load $f.shader"; status=1
  fi
done
if grep -i 'warning' "$log" | grep -q 'vx_'; then
  echo "FAIL: the engine warned about our shaders:"; grep -i 'warning' "$log" | grep 'vx_'
  status=1
fi
if ! grep -i 'warning' "$log" | grep -q 'zz_control'; then
  echo "FAIL: the engine's warnings were not seen (the broken control file passed)"; status=1
fi
[ $status -eq 0 ] || { tail -40 "$log"; exit $status; }

# The game shows the particles: each effect's map (built as the map
# compiler builds the prefab) is entered and photographed. The game's own
# code comes from the engine's package, beside OpenArena's data.
base="$work/base/baseoa"
mkdir -p "$base"
ln -s "$data"/baseoa/*.pk3 "$base"/
ln -s /usr/lib/ioquake3/baseq3/*.so "$base"/
shoot() {
  rm -rf "$work/home/vxtest/screenshots"
  timeout 180 "$engine" \
    +set fs_basepath "$work/base" +set com_basegame baseoa +set fs_homepath "$work/home" \
    +set fs_game vxtest +set vm_ui 0 +set vm_cgame 0 +set vm_game 0 +set sv_pure 0 \
    +set s_initsound 0 +set cl_renderer opengl1 +set r_fullscreen 0 +set in_nograb 1 \
    +set r_mode -1 +set r_customwidth 640 +set r_customheight 480 +set r_fastsky 1 \
    +set cg_draw2D 0 +set cg_drawGun 0 +set con_notifytime 0 +set r_picmip 0 \
    +devmap "vx$1" +wait 200 +screenshot +wait 30 +quit > "$work/engine-$1.log" 2>&1 || true
  local shot="$work/home/vxtest/screenshots/shot0000.tga"
  if [ ! -f "$shot" ]; then
    echo "FAIL: no screenshot of vx$1"; tail -20 "$work/engine-$1.log"; return 1
  fi
  cp "$shot" "$work/shot-$1.tga"
  "$mapper" lit "$shot"
}
read -r risenLit risenTop < <(shoot rise) || status=1
read -r flatLit flatTop < <(shoot flat) || status=1
read -r arcLit arcTop < <(shoot arc) || status=1
echo "lit pixels and highest lit row: rise $risenLit $risenTop, flat $flatLit $flatTop, arc $arcLit $arcTop"
# Standing still, the particles make one 128-unit square, 300 units away:
# about 130 by 130 pixels; risen by up to 120 units they reach higher.
if [ "${flatLit:-0}" -lt 10000 ] || [ "${risenLit:-0}" -lt 10000 ] || [ "${arcLit:-0}" -lt 5000 ]; then
  echo "FAIL: the game did not show the particles"; status=1
fi
if [ "${risenTop:-999}" -gt $(( ${flatTop:-0} - 80 )) ]; then
  echo "FAIL: the risen particles do not stand higher than the others"; status=1
fi
if grep -i 'warning' "$work"/engine-*.log | grep -q 'vx_\|vxmap'; then
  echo "FAIL: the engine warned about our shaders when drawing them"; status=1
fi
# The Game View against the engine, pixel for pixel where the engine drew:
# the player's eye stands 316 units in front of the particle and 14 below
# it, looking level along +y with a field of view of 90 degrees across
# 640 pixels (73.74 up 480); our camera looks at a point 240 units ahead of
# that eye with the same view.
shoot still > /dev/null || status=1
XDG_CONFIG_HOME="$work/config" "$vexlume" "$work/still.vxl" -render "$work/ours-still.png" -size 640x480 \
  -camera 0,0,73.7398,0,-76,-14 -gamedir "$work/home/vxtest" || status=1
read -r compared differing largest < <("$build/tests/shot_compare" "$work/shot-still.tga" \
  "$work/ours-still.png") || status=1
echo "engine against Game View: $compared pixels compared, $differing differ by more than 2 levels (at most $largest)"
# The square is 130 pixels wide; only its edges may fall on other pixels.
if [ "${compared:-0}" -lt 15000 ] || [ "${differing:-999999}" -gt $(( ${compared:-0} / 30 )) ]; then
  echo "FAIL: the Game View does not draw what the engine draws"; status=1
fi
[ $status -eq 0 ] && echo "the game reads all seven exports, shows their particles as the Game View does"
exit $status
