#!/usr/bin/env bash
# The game judges our shader scripts: Debian's ioquake3 engine, started
# headless under Xvfb on OpenArena's data, loads exported scripts from a mod
# folder; any warning about them fails the test. A broken script is loaded
# beside them to show that the engine's warnings are seen at all.
# Arguments: the build folder.
set -euo pipefail
build="$1"
vexlume="$build/src/vexlume"
writer="$build/tests/effect_writer"
engine=/usr/lib/ioquake3/ioquake3
data=/usr/share/games/openarena
if [ ! -x "$engine" ] || [ ! -d "$data/baseoa" ]; then
  echo "ioquake3 or OpenArena's data is missing: run scripts/install-deps" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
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
printf 'textures/broken/x_1\r\n{\r\nqer_editorimage a b\r\n' > "$scripts/zz_control.shader"

log="$work/engine.log"
timeout 120 xvfb-run -a -s "-screen 0 640x480x24" "$engine" \
  +set fs_basepath "$data" +set com_basegame baseoa +set fs_homepath "$work/home" \
  +set fs_game vxtest +set developer 1 +set s_initsound 0 +set cl_renderer opengl1 \
  +set r_fullscreen 0 +set in_nograb 1 +shaderlist +quit > "$log" 2>&1 || true

status=0
for f in vx_default vx_workaround vx_longest; do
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
[ $status -eq 0 ] && echo "the game reads all three exports"
[ $status -eq 0 ] || tail -40 "$log"
exit $status
