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
# The Game View against the engine: effects whose particles are drawn in a
# map with a wall of the Game View's background grey behind them and a clock
# below them that tells the engine's time at each screenshot (see
# game_map_writer). Each case: its name, texture, blend, particles, the
# effect's other settings, and the screenshots taken of it.
"$mapper" texture "$work/home/vxtest/textures/vx/quad.tga" quadrants
"$mapper" texture "$work/home/vxtest/textures/vx/patches.tga" patches
"$mapper" texture "$work/home/vxtest/textures/vx/bands.tga" bands
"$mapper" stage "$scripts/vx_stage.shader"
quad=textures/vx/quad.tga
patches=textures/vx/patches.tga
bands=textures/vx/bands.tga
smoke=gfx/misc/smokepuff3.tga
flame=textures/sfx/flame1.tga
flare=gfx/misc/flare.tga  # a JPEG in OpenArena, found by the engine's other extensions
drift="speed=30 axis=0,0,0,70,0,180 life=3 stretch=1,3 opacity=1,0 brightness=1,0"
cases=(
  # One particle standing still, opaque, with a picture of four colours.
  "still|$quad|GL_ONE GL_ZERO|1|speed=0|1"
  # Fast turns both ways, at several moments.
  "turnright|$quad|GL_ONE GL_ZERO|1|speed=0 rotation=720,0|3"
  "turnleft|$quad|GL_ONE GL_ZERO|1|speed=0 rotation=-720,0|3"
  # A shrinking picture that the engine resampled and reduced by levels,
  # over a long life: photographed at about a third of its size, where a
  # pixel falls half-way between the texture's second and third levels.
  "stretch|$patches|GL_ONE GL_ZERO|1|speed=0 stretch=0.35,0.3 life=20 spawn=0,0|2"
  # Growth with a turn, blended by the picture's alpha: about twice the
  # size when photographed.
  "growturn|$patches|blend|1|speed=0 stretch=1,3 rotation=200,0 life=20 spawn=0.5,0|2"
  # Three sprites drifting apart, growing and fading, under each blend.
  "fadeadd|$smoke|add|3|$drift|1"
  "fadeblend|$smoke|blend|3|$drift|1"
  "fadefilter|$smoke|filter|3|$drift|1"
  "fadetwo|$smoke|GL_SRC_ALPHA GL_ONE|3|$drift|1"
  # OpenArena's smoke: many particles on add, fading, growing and turning.
  "smoke|$smoke|add|40|rotation=90,90 stretch=1,2 brightness=1,0|2"
  # Three layers, each its own shaders, drawn in the order their brushes
  # come: flames on add, smoke on blend over them, sparks on add starting
  # on a ring around the emitter; and a hidden layer, neither exported nor
  # drawn.
  "layers|$flame|add|8|name=Flames speed=36 life=1.5 brightness=0.9,0.2 stretch=1,1.3 \
    layer=Smoke,6,$smoke,blend speed=50 life=3 rotation=20,20 opacity=0.8,0 brightness=0.5,0.5 \
    stretch=1,1.6 layer=Sparks,6,$flare,add area=3,150,0,0 speed=40 life=1.2 \
    axis=0,0,0,30,0,180 brightness=0.8,0 layer=Hidden,4,$quad,GL_ONE+GL_ZERO hidden|2"
  # Opaque particles standing in a wide box: each brush stands at its start
  # point, and the nearer squares hide those behind them.
  "box|$quad|GL_ONE GL_ZERO|6|speed=0 life=20 area=1,440,200,120|1"
  # An opaque block among blended smoke spread in depth through it: the
  # smoke behind the block is hidden, that in front of it is not, though
  # the smoke's layer comes first and is drawn after the block.
  "depth|$smoke|blend|5|name=Smoke speed=0 life=20 area=1,80,300,40 \
    layer=Block,1,$quad,GL_ONE+GL_ZERO speed=0 life=20|1"
  # Colour over the life, drawn from tinted copies of the texture that the
  # export writes beside the scripts: yellow to red added, its brightness
  # fading in the copies' alpha; blue to white and back on blend, the
  # brightness at birth and end weighing the two stages; one orange all
  # life long on an opaque picture.
  "colouradd|$smoke|add|3|$drift colour=255,220,40,220,30,0,0|2"
  "colourblend|$smoke|blend|3|$drift colour=40,120,255,255,255,255,1|2"
  "colourtint|$quad|GL_ONE GL_ZERO|1|speed=0 colour=255,140,0,255,140,0,0|1"
  # The game's eight flame frames at 10 a second, two particles side by
  # side born at different times, each starting its frames at its birth;
  # and the same frames going from yellow to red (a tinted copy of each).
  "flipbook|textures/sfx/flame%d.tga|add|2|speed=0 life=2 spawn=0.3,0.3 area=1,260,0,0 \
    frames=8,10|2"
  # Six particles, each starting on a frame of its own.
  "flipstart|textures/sfx/flame%d.tga|add|6|speed=0 life=2 area=1,400,0,0 frames=8,10 \
    startframe=0|1"
  "flamecolour|textures/sfx/flame%d.tga|add|3|$drift frames=8,12 \
    colour=255,220,110,230,50,10,0|2"
  # Streaks: each particle's brush a slab along its path, its face turned
  # about that line to the view by autosprite2. One rising straight up,
  # opaque; two leaning away and sideways on add, their faces turned
  # towards the eye. The picture's bands run across the streak (the
  # compiler's order of a face's corners may mirror it from side to side).
  "streakup|$bands|GL_ONE GL_ZERO|1|speed=20 life=20 spawn=0,0 streak=1.5|2"
  "streaklean|$bands|add|2|speed=20 axis=40,0,30,0,0,0 life=20 spawn=0,0 area=1,260,0,0 \
    streak=2|2"
  # Frames as a written list, in an order of their own, two particles born
  # at different times.
  "framelist|$flame|add|2|speed=0 life=2 spawn=0.3,0.3 area=1,260,0,0 frames=1,10 \
    framelist=textures/sfx/flame1.tga,textures/sfx/flame5.tga,textures/sfx/flame3.tga|2"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name texture blend count settings shots <<< "$c"
  # shellcheck disable=SC2086
  "$writer" "$work/$name.vxl" "$count" vxmap "vx$name" "$texture" "$texture" "$blend" \
    $settings keep
  "$vexlume" "$work/$name.vxl" -shader "$scripts/vx_$name.shader" -gamedir "$work/home/vxtest"
  "$vexlume" "$work/$name.vxl" -prefab "$work/$name.pfb"
  "$mapper" map "$work/$name.pfb" "$maps/vx$name.bsp" stage
done
# Each map is seen from the spawn point in front of the particles; the
# streaks also from above and aside: the engine's view turned 45 degrees
# to the right of the front view's and 33.75 down (both whole steps of the
# engine's angles), looking at the same point from as far, the player
# standing on a block under its eye. Each view: its screenshots' name, its
# effect, how many screenshots, and its camera.
aboveAngles=(45 33.75)
views=()
for c in "${cases[@]}"; do
  IFS='|' read -r name _ _ _ _ shots <<< "$c"
  views+=("$name|$name|$shots|front")
done
for name in streakup streaklean; do
  "$mapper" map "$work/$name.pfb" "$maps/vx${name}above.bsp" stage "${aboveAngles[@]}"
  views+=("${name}above|$name|2|above")
done
# The coloured effects' images, where the game reads them (white is the
# texture itself: no copy).
for image in vxcolouradd_c1 vxcolouradd_c2 vxcolourblend_c1 vxcolourtint_c1 vxflamecolour_c1_8 \
  vxflamecolour_c2_1; do
  if [ ! -f "$work/home/vxtest/textures/vxmap/$image.tga" ]; then
    echo "FAIL: the export did not write textures/vxmap/$image.tga"; exit 1
  fi
done
# Every visible layer's shaders, under their layers' names; none of the
# hidden one's.
for layer in vxlayers_ vxlayers_Smoke_ vxlayers_Sparks_ vxlayers_Hidden_; do
  printf '%s ' "$(tr -d '\r' < "$scripts/vx_layers.shader" | grep -cE "^textures/vxmap/$layer[0-9]+\$")"
done > "$work/layer-counts"
if [ "$(cat "$work/layer-counts")" != "8 6 6 0 " ]; then
  echo "FAIL: the layers' shaders are not flames, smoke and sparks: $(cat "$work/layer-counts")"
  exit 1
fi
# The same view with nothing in it.
"$writer" "$work/empty.vxl" 0 vxmap vxempty $white $white add
for f in rise arc flat; do
  "$vexlume" "$work/$f.vxl" -shader "$scripts/vx_$f.shader"
  "$vexlume" "$work/$f.vxl" -prefab "$work/$f.pfb"
  "$mapper" map "$work/$f.pfb" "$maps/vx$f.bsp"
done
printf 'textures/broken/x_1\r\n{\r\nqer_editorimage a b\r\n' > "$scripts/zz_control.shader"

log="$work/engine.log"
timeout 120 "$engine" \
  +set fs_basepath "$data" +set com_basegame baseoa +set fs_homepath "$work/home" \
  +set fs_game vxtest +set developer 1 +set s_initsound 0 +set cl_renderer opengl1 \
  +set r_fullscreen 0 +set in_nograb 1 +shaderlist +quit > "$log" 2>&1 || true

status=0
for f in vx_default vx_workaround vx_longest vx_nopicmip vx_rise vx_arc vx_flat vx_stage \
  $(for c in "${cases[@]}"; do echo "vx_${c%%|*}"; done); do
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
# compiler builds the prefab) is entered and photographed, all in one run
# of the engine. The game's own code comes from the engine's package,
# beside OpenArena's data.
base="$work/base/baseoa"
mkdir -p "$base"
ln -s "$data"/baseoa/*.pk3 "$base"/
ln -s /usr/lib/ioquake3/baseq3/*.so "$base"/
{
  for f in rise flat arc; do printf 'devmap vx%s\nwait 150\nscreenshot vx%s\n' "$f" "$f"; done
  for v in "${views[@]}"; do
    IFS='|' read -r name _ shots _ <<< "$v"
    # The player falls to the floor for a quarter of a second after it
    # enters; at no more than 50 frames a second, the engine's time is
    # well past that 150 frames after the map's start (a faster machine
    # would otherwise photograph the fall).
    printf 'devmap vx%s\nwait 150\n' "$name"
    for i in $(seq 1 "$shots"); do
      # Some frames apart, so that the moments differ.
      printf 'screenshot vx%s_%d\nwait %d\n' "$name" "$i" $((13 + 37 * i))
    done
  done
  echo quit
} > "$work/home/vxtest/shots.cfg"
timeout 600 "$engine" \
  +set fs_basepath "$work/base" +set com_basegame baseoa +set fs_homepath "$work/home" \
  +set fs_game vxtest +set vm_ui 0 +set vm_cgame 0 +set vm_game 0 +set sv_pure 0 \
  +set s_initsound 0 +set cl_renderer opengl1 +set r_fullscreen 0 +set in_nograb 1 \
  +set r_mode -1 +set r_customwidth 640 +set r_customheight 480 +set r_fastsky 1 \
  +set cg_draw2D 0 +set cg_drawGun 0 +set con_notifytime 0 +set r_picmip 0 +set com_maxfps 50 \
  +exec shots.cfg > "$work/engine-shots.log" 2>&1 || true
photos="$work/home/vxtest/screenshots"
shot() {
  if [ ! -f "$photos/vx$1.tga" ]; then
    echo "FAIL: no screenshot vx$1"; tail -20 "$work/engine-shots.log"; return 1
  fi
}
lit() { shot "$1" && "$mapper" lit "$photos/vx$1.tga"; }
read -r risenLit risenTop < <(lit rise) || status=1
read -r flatLit flatTop < <(lit flat) || status=1
read -r arcLit arcTop < <(lit arc) || status=1
echo "lit pixels and highest lit row: rise $risenLit $risenTop, flat $flatLit $flatTop, arc $arcLit $arcTop"
# Standing still, the particles make one 128-unit square, 300 units away:
# about 130 by 130 pixels; risen by up to 120 units they reach higher.
if [ "${flatLit:-0}" -lt 10000 ] || [ "${risenLit:-0}" -lt 10000 ] || [ "${arcLit:-0}" -lt 5000 ]; then
  echo "FAIL: the game did not show the particles"; status=1
fi
if [ "${risenTop:-999}" -gt $(( ${flatTop:-0} - 80 )) ]; then
  echo "FAIL: the risen particles do not stand higher than the others"; status=1
fi
if grep -i 'warning' "$work"/engine-*.log | grep -q 'vx_\|vxmap\|vxstage'; then
  echo "FAIL: the engine warned about our shaders when drawing them"; status=1
fi
# The Game View against the engine, pixel for pixel, at the moment of each
# screenshot: the player's eye stands 316 units in front of the particles
# and 13.875 below them (26 above the player's origin, which rests 24.125
# above the floor: the engine's traces stop an eighth of a unit short of a
# surface), looking level along +y with a field of view of 90 degrees
# across 640 pixels (73.74 up 480); our camera looks at a point 240 units
# ahead of that eye with the same view (the view from above: as the map
# writer tells). Compared are the 430 rows above the clock, where either
# picture shows more than the grey wall; no case may have more than 0.1 %
# of those pixels off by more than 8 levels, nor a mean difference above
# half a level.
declare -A camera=([front]=0,0,73.7398,0,-76,-13.875
  [above]="$("$mapper" view "${aboveAngles[@]}")")
render() {
  XDG_CONFIG_HOME="$work/config" "$vexlume" "$1" -render "$2" -size 640x480 \
    -camera "${camera[$4]}" -gamedir "$work/home/vxtest" -time "$3"
}
for view in front above; do
  render "$work/empty.vxl" "$work/ours-empty-$view.png" 0 "$view" || status=1
done
printf '%-18s %8s %8s %8s %8s %6s %4s\n' case time pixels '>8 %' '>24 %' MAD max
for v in "${views[@]}"; do
  IFS='|' read -r name effect shots view <<< "$v"
  for i in $(seq 1 "$shots"); do
    shot "${name}_$i" || { status=1; continue; }
    engineShot="$photos/vx${name}_$i.tga"
    ms=$("$mapper" clock "$engineShot") || { echo "FAIL: no clock in vx${name}_$i"; status=1; continue; }
    seconds=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
    render "$work/$effect.vxl" "$work/ours-${name}_$i.png" "$seconds" "$view" ||
      { status=1; continue; }
    read -r compared over8 over24 mad largest < <("$build/tests/shot_compare" "$engineShot" \
      "$work/ours-${name}_$i.png" "$work/ours-empty-$view.png" 430) || { status=1; continue; }
    awk -v n="${name}_$i" -v t="$seconds" -v c="$compared" -v a="$over8" -v b="$over24" \
      -v m="$mad" -v l="$largest" \
      'BEGIN { d = c > 0 ? c : 1
               printf "%-18s %8s %8d %8.3f %8.3f %8.3f %4d\n", n, t, c, 100 * a / d, 100 * b / d, m, l }'
    if [ "$compared" -lt 2000 ] || [ $((over8 * 1000)) -gt "$compared" ] ||
      awk -v m="$mad" 'BEGIN { exit !(m > 0.5) }'; then
      echo "FAIL: the Game View does not draw ${name}_$i as the engine does"; status=1
    fi
    # To look at them: VEXLUME_GAME_SHOTS=FOLDER keeps both pictures there.
    [ -z "${VEXLUME_GAME_SHOTS:-}" ] ||
      cp "$engineShot" "$work/ours-${name}_$i.png" "$work/ours-empty-$view.png" \
        "$VEXLUME_GAME_SHOTS"/
  done
done
# Test in Game: `vexlume -play` writes the room of one opaque particle
# standing still (the same at every moment) and runs the game on it,
# through a stand-in program that adds the engine's headless options and a
# screenshot of its first frames. The engine loads the room with no compile
# and no warning about it, and draws the particle as the Game View does from
# the preview's starting camera, where the player stands.
playDir="$work/play"
mkdir -p "$playDir/engine" "$playDir/config/Tandrel" "$playDir/base/baseoa/textures/vx"
ln -s "$data"/baseoa/*.pk3 "$playDir/base/baseoa/"
cp "$work/home/vxtest/textures/vx/quad.tga" "$work/home/vxtest/textures/vx/white.tga" \
  "$playDir/base/baseoa/textures/vx/"
"$writer" "$work/playstill.vxl" 1 vxmap vxplaystill "$quad" "$quad" "GL_ONE GL_ZERO" \
  speed=0 opacity=1,1 brightness=1,1 stretch=1,1
ln -s /usr/lib/ioquake3/baseq3 "$playDir/engine/baseq3"
cat > "$playDir/engine/ioquake3" <<GAME
#!/bin/sh
printf 'wait 150\nscreenshot vxplay\nquit\n' > "\$3/vexlume-test/shot.cfg"
exec $engine "\$@" +set s_initsound 0 +set cl_renderer opengl1 +set in_nograb 1 \
  +set r_mode -1 +set r_customwidth 640 +set r_customheight 480 +set cg_draw2D 0 \
  +set cg_drawGun 0 +set developer 1 +set com_maxfps 50 +set r_picmip 0 +set r_fastsky 1 \
  +set con_notifytime 0 +exec shot.cfg
GAME
chmod +x "$playDir/engine/ioquake3"
printf '[Game]\nProgram=%s\n' "$playDir/engine/ioquake3" > "$playDir/config/Tandrel/Vexlume.conf"
XDG_CONFIG_HOME="$playDir/config" XDG_CACHE_HOME="$playDir/cache" timeout 300 "$vexlume" \
  "$work/playstill.vxl" -play -gamedir "$playDir/base/baseoa" > "$work/engine-play.log" 2>&1 ||
  true
playShot="$playDir/cache/vexlume/test-in-game/vexlume-test/screenshots/vxplay.tga"
if ! grep -q 'Server: vexlume_test' "$work/engine-play.log" || [ ! -f "$playShot" ]; then
  echo "FAIL: Test in Game's room was not shown"; tail -20 "$work/engine-play.log"; status=1
else
  if grep -i 'warning' "$work/engine-play.log" | grep -q 'vexlume\|vxplay'; then
    echo "FAIL: the engine warned about Test in Game's room"; status=1
  fi
  before=$("$mapper" unlike 102 102 102 "$playShot")
  [ "$before" -gt 2000 ] || { echo "FAIL: Test in Game shows no particles"; status=1; }
  playRender() {
    XDG_CONFIG_HOME="$playDir/config" "$vexlume" "$1" -render "$2" -size 640x480 \
      -gamedir "$playDir/base/baseoa" -time 0
  }
  playRender "$work/playstill.vxl" "$work/ours-play.png" || status=1
  playRender "$work/empty.vxl" "$work/ours-play-empty.png" || status=1
  read -r compared over8 over24 mad largest < <("$build/tests/shot_compare" "$playShot" \
    "$work/ours-play.png" "$work/ours-play-empty.png" 480) || status=1
  echo "Test in Game: $before pixels before the walls; against the Game View: $compared" \
    "compared, $over8 off by more than 8, mean $mad, largest $largest"
  if [ "${compared:-0}" -lt 2000 ] || [ $((${over8:-1} * 1000)) -gt "${compared:-0}" ] ||
    awk -v m="${mad:-9}" 'BEGIN { exit !(m > 0.5) }'; then
    echo "FAIL: Test in Game does not show the particle as the Game View does"; status=1
  fi
  [ -z "${VEXLUME_GAME_SHOTS:-}" ] ||
    cp "$playShot" "$work/ours-play.png" "$work/ours-play-empty.png" "$VEXLUME_GAME_SHOTS"/
fi
[ $status -eq 0 ] && echo "the game reads all exports, shows their particles as the Game View does"
exit $status
