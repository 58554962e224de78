/*
 * Describes each emitter parameter once: an id, a label, a section, a kind, an accessor function
 * that reaches the field in an Emitter, and its step, unit, range, help and place in the trailer.
 * MakeFields builds the table in the order the entries are pushed, and Fields keeps it. FieldIndex
 * and Field find an entry by id. SameFieldValue and FieldAtStart read two emitters through an
 * entry's accessor, chosen by the entry's kind.
 */
#include "core/model/emitter_fields.h"

#include <bit>
#include <stdexcept>
#include <string_view>

namespace vexlume {

namespace {

// The base of every float entry: kind Number and its accessor. The range, the trailer place and
// the rest keep FieldInfo's defaults until Ranged or InTrailer set them.
FieldInfo Number(const char* id, const char* label, const char* section, float& (*where)(Emitter&),
                 double step, const char* unit, const char* unitName, const char* help) {
    FieldInfo f{id, label, section, FieldKind::Number};
    f.number = where;
    f.step = step;
    f.unit = unit;
    f.unitName = unitName;
    f.help = help;
    return f;
}

// It takes the entry by value and returns it changed, so calls nest as
// InTrailer(Ranged(Number(...))). A range of exactly 0 to 1 also marks the entry a fraction (spawn
// time), while 0 to 360 does not (the turns); a fraction already set stays set.
FieldInfo Ranged(FieldInfo f, double low, double high) {
    f.ranged = true;
    f.low = low;
    f.high = high;
    f.fraction = f.fraction || (low == 0.0 && high == 1.0);
    return f;
}

// Where the trailer keeps it: in field `tag`, from byte `at`; what the
// reader says of bytes there that are wrong, and of a number that is none.
FieldInfo InTrailer(FieldInfo f, std::uint16_t tag, int at, const char* garbled,
                    const char* noNumber = "") {
    // trailerAt is the offset within the tagged field, so entries that share a tag share one field
    // of the trailer: the area shape from byte 0 and its sizes from bytes 1, 5 and 9.
    f.trailerTag = tag;
    f.trailerAt = at;
    f.trailerGarbled = garbled;
    f.trailerNoNumber = noNumber;
    return f;
}

// The trailer's fields of the emitter, by tag, and what their reader says
// when they are wrong.
constexpr std::uint16_t kShapesTag = 2;
// One tag for each trailer field, shared by every entry stored in it; each garbled text goes with
// its tag and is the same for each entry of that field.
constexpr std::uint16_t kRiseTag = 3;
constexpr std::uint16_t kAreaTag = 5;
constexpr std::uint16_t kColourTag = 8;
constexpr std::uint16_t kFramesTag = 9;
constexpr const char* kShapesGarbled = "the shapes are garbled";
constexpr const char* kRiseGarbled = "the rise is garbled";
constexpr const char* kAreaGarbled = "the emission area is garbled";
constexpr const char* kAreaNoNumber =
    "the emission area's size is not a finite number of units from 0 up";
constexpr const char* kColourGarbled = "the colour is garbled";
constexpr const char* kFramesGarbled = "the frames are garbled";
constexpr std::uint16_t kStreakTag = 10;
constexpr std::uint16_t kFrameListTag = 11;
constexpr const char* kStreakGarbled = "the streak is garbled";
constexpr const char* kFrameListGarbled = "the list of frames is garbled";

// A written list of frames as the editor takes it: up to 8 names of up to
// 63 printable characters, separated by blanks.
bool FrameListReadable(std::string_view list) {
    // For "a  bb", a counts one name, the two blanks reset the length, and bb counts the second: 2
    // names, readable. Blanks may lead, trail or repeat.
    std::size_t names = 0;
    std::size_t length = 0;
    for (char c : list) {
        if (c == ' ') {
            length = 0;
            continue;
        }
        // Tabs and other control characters fail, and so do bytes above '~'. With a signed char
        // such a byte falls at or below ' ', and with an unsigned char it lies above '~'.
        if (c <= ' ' || c > '~') return false;
        // A name is counted at its first character; its 64th character fails.
        if (length++ == 0) ++names;
        if (length > 63) return false;
    }
    // A list with no name, whether empty or only blanks, is not readable, and nine names are too
    // many.
    return names >= 1 && names <= 8;
}

// Text entries carry the game field they stand for, set no step, unit or range, and are marked as
// not drawing particles.
FieldInfo Words(const char* id, const char* label, const char* section, FieldKind kind,
                EffectField game, std::string& (*where)(Emitter&), const char* help) {
    FieldInfo f{id, label, section, kind};
    f.text = where;
    f.gameField = game;
    f.help = help;
    f.drawsParticles = false;
    return f;
}

// firstChoice and lastChoice bound the shapes offered, by their numbers. riseShape gets 1 to 2 (In
// and out, Smooth in and out); the tween and colour shapes get 0 to 3, all four.
FieldInfo Shape(const char* id, const char* label, const char* section,
                TweenShape& (*where)(Emitter&), int first, int last, const char* help) {
    FieldInfo f{id, label, section, FieldKind::Shape};
    f.shape = where;
    f.firstChoice = first;
    f.lastChoice = last;
    f.help = help;
    return f;
}

// Colours always sit in the Graphic section and are marked as not drawing particles.
FieldInfo Colour(const char* id, const char* label, Rgb& (*where)(Emitter&), const char* help) {
    FieldInfo f{id, label, "Graphic", FieldKind::Colour};
    f.colour = where;
    f.help = help;
    f.drawsParticles = false;
    return f;
}

// The accessors: one per parameter, named by what they reach.
#define VX_FLOAT(expr) ([](Emitter& e) -> float& { return expr; })
#define VX_TEXT(expr) ([](Emitter& e) -> std::string& { return expr; })
#define VX_SHAPE(expr) ([](Emitter& e) -> TweenShape& { return expr; })

// Inside VX_FLOAT, VX_TEXT and VX_SHAPE, e is the lambda's Emitter parameter, not the section
// string e below. The lambdas capture nothing, so each converts to the function pointer the
// entries store. FieldIndex numbers entries in the order they are pushed here.
std::vector<FieldInfo> MakeFields() {
    std::vector<FieldInfo> f;
    const char* e = "Emitter";
    const char* axisBase[3] = {"the emitter's turn about the X axis, from the up axis",
                               "the emitter's turn about the Y axis, from the up axis",
                               "the emitter's turn about the Z axis"};
    const char* axisSpread =
        "how far each particle's turn about this axis may differ from the base, either way";
    // The turns and their spreads alternate, X, Y, then Z, and each is held to 0 to 360 degrees.
    f.push_back(Ranged(Number("axisBaseX", "Turn about X", e, VX_FLOAT(e.rotationBase.x), 1, " °",
                              "degrees", axisBase[0]),
                       0, 360));
    f.push_back(Ranged(Number("axisSpreadX", "Spread about X", e, VX_FLOAT(e.rotationSpread.x), 1,
                              " °", "degrees", axisSpread),
                       0, 360));
    f.push_back(Ranged(Number("axisBaseY", "Turn about Y", e, VX_FLOAT(e.rotationBase.y), 1, " °",
                              "degrees", axisBase[1]),
                       0, 360));
    f.push_back(Ranged(Number("axisSpreadY", "Spread about Y", e, VX_FLOAT(e.rotationSpread.y), 1,
                              " °", "degrees", axisSpread),
                       0, 360));
    f.push_back(Ranged(Number("axisBaseZ", "Turn about Z", e, VX_FLOAT(e.rotationBase.z), 1, " °",
                              "degrees", axisBase[2]),
                       0, 360));
    f.push_back(Ranged(Number("axisSpreadZ", "Spread about Z", e, VX_FLOAT(e.rotationSpread.z), 1,
                              " °", "degrees", axisSpread),
                       0, 360));
    // Speed, its spread and the life's spread have no range: any float is taken, below 0 included.
    f.push_back(Number("speed", "Speed", e, VX_FLOAT(e.base[EmitSpeed]), 1, " u/s",
                       "units a second",
                       "how fast the particles fly (a player is 56 units tall); below 0 "
                       "they fly backwards"));
    f.push_back(Number("speedSpread", "Speed Spread", e, VX_FLOAT(e.spread[EmitSpeed]), 1, " u/s",
                       "units a second",
                       "how far each particle's speed may differ from the base, either "
                       "way"));
    // Life is held to 0 to 60 seconds.
    f.push_back(Ranged(Number("life", "Life", e, VX_FLOAT(e.base[EmitLife]), 0.1, " s", "seconds",
                              "how long a particle flies before it starts again from the "
                              "emitter. The game repeats every particle with its life"),
                       0, 60));
    f.push_back(Number("lifeSpread", "Life Spread", e, VX_FLOAT(e.spread[EmitLife]), 0.1, " s",
                       "seconds",
                       "how far each particle's life may differ from the base, either way"));
    // Spawn time and its spread range over 0 to 1, which Ranged also marks as a fraction.
    f.push_back(Ranged(Number("spawnTime", "Spawn Time", e, VX_FLOAT(e.base[EmitSpawnTime]), 0.01,
                              " of life", "a fraction of the life",
                              "where in its life a particle is at time 0, so that the "
                              "particles do not all start together"),
                       0, 1));
    f.push_back(
        Ranged(Number("spawnTimeSpread", "Spawn Time Spread", e, VX_FLOAT(e.spread[EmitSpawnTime]),
                      0.01, " of life", "a fraction of the life",
                      "how far each particle's spawn time may differ from the "
                      "base, either way"),
               0, 1));
    {
        // The particle count is an integer entry built by hand, not through Number: its accessor
        // returns an int32 reference, held to 1 to 1000.
        FieldInfo count{"particles", "Number of Particles", e, FieldKind::Count};
        count.count = [](Emitter& em) -> std::int32_t& { return em.particleCount; };
        count.ranged = true;
        count.low = 1;
        count.high = 1000;
        count.unitName = "particles";
        count.help =
            "each is a brush and a shader of its own in the map: the game draws them all, every "
            "frame, wherever the effect is in view";
        f.push_back(count);
    }
    // The game's world reaches 65,536 units from its centre each way.
    f.push_back(InTrailer(Ranged(Number("rise", "Rise", e, VX_FLOAT(e.rise), 1, " u", "units",
                                        "how far every particle rises above its straight path at "
                                        "mid-life, back on it at the end of its life (0: none; "
                                        "below 0 it dips). The game's up axis"),
                                 -65536, 65536),
                          kRiseTag, 0, kRiseGarbled, "the rise is not a finite number"));
    // Stored in the rise's trailer field from byte 4, after the rise from byte 0; only choices 1
    // and 2 are offered.
    f.push_back(InTrailer(Shape("riseShape", "Rise Shape", e, VX_SHAPE(e.riseShape), 1, 2,
                                "In and out rises and falls at a steady speed; smooth in "
                                "and out slows at the top, like a thrown spark"),
                          kRiseTag, 4, kRiseGarbled));
    {
        // The area shape is stored from byte 0 of its trailer field, and its choices are all six
        // shapes, 0 to kAreaShapeCount - 1.
        FieldInfo area{"area", "Emission Area", e, FieldKind::Area};
        area.area = [](Emitter& em) -> AreaShape& { return em.area; };
        area.firstChoice = 0;
        area.lastChoice = kAreaShapeCount - 1;
        area.help =
            "where the particles start: at the emitter (point), or anywhere in a box, a disc, on "
            "a ring, in a sphere or on its surface, centred on the emitter and turned with it";
        f.push_back(InTrailer(area, kAreaTag, 0, kAreaGarbled));
    }
    // One help text serves all three sizes.
    const char* areaSize =
        "of the emission area: the box's width (x), depth (y) and height (z), or the radius of "
        "a disc, ring or sphere";
    // The three sizes follow at bytes 1, 5 and 9, four apart. Each is held to 0 to 65536 units and
    // shares one message for a size that is no number.
    f.push_back(InTrailer(Ranged(Number("areaSizeX", "Area Width or Radius", e,
                                        VX_FLOAT(e.areaSize[0]), 1, " u", "units", areaSize),
                                 0, 65536),
                          kAreaTag, 1, kAreaGarbled, kAreaNoNumber));
    f.push_back(InTrailer(Ranged(Number("areaSizeY", "Area Depth", e, VX_FLOAT(e.areaSize[1]), 1,
                                        " u", "units", areaSize),
                                 0, 65536),
                          kAreaTag, 5, kAreaGarbled, kAreaNoNumber));
    f.push_back(InTrailer(Ranged(Number("areaSizeZ", "Area Height", e, VX_FLOAT(e.areaSize[2]), 1,
                                        " u", "units", areaSize),
                                 0, 65536),
                          kAreaTag, 9, kAreaGarbled, kAreaNoNumber));

    const char* g = "Graphic";
    f.push_back(Words("texture", "Texture", g, FieldKind::Text, EffectField::Texture,
                      VX_TEXT(e.texture),
                      "The picture each particle shows, as the game names it: a path in "
                      "the game folder, such as textures/sfx/flame1.tga (a .jpg of the "
                      "same name is found too). Up to 63 characters."));
    f.push_back(Words("blend", "Blend Mode", g, FieldKind::Blend, EffectField::Blend,
                      VX_TEXT(e.blend),
                      "How the particles mix with what is behind them: add brightens "
                      "(black shows nothing), blend mixes by the texture's alpha and the "
                      "opacity, filter darkens. Or two OpenGL factors, such as GL_ONE "
                      "GL_ONE."));
    // The texture's turn and its spread sit with the graphic entries, unranged, unlike the
    // emitter's turns.
    f.push_back(Number("rotation", "Rotation", g, VX_FLOAT(e.base[EmitRotation]), 1, " °/s",
                       "degrees a second",
                       "how fast the texture turns on each particle (positive: clockwise "
                       "as seen). The game turns it in steps of 360/1024 degrees"));
    f.push_back(Number("rotationSpread", "Rotation Spread", g, VX_FLOAT(e.spread[EmitRotation]), 1,
                       " °/s", "degrees a second",
                       "how far each particle's turn may differ from the base, either way"));
    // The names of one tweened value's five entries, by position: start, start spread, end, end
    // spread, shape.
    struct Tween {
        const char* ids[5];
        const char* labels[5];
        const char* what;
    };
    static const Tween tweens[3] = {
        {{"opacityStart", "opacityStartSpread", "opacityEnd", "opacityEndSpread", "opacityShape"},
         {"Opacity Start", "Opacity Start Spread", "Opacity End", "Opacity End Spread",
          "Opacity Shape"},
         "0 (invisible) to 1 (opaque); the game takes values beyond as 0 or 1"},
        {{"brightnessStart", "brightnessStartSpread", "brightnessEnd", "brightnessEndSpread",
          "brightnessShape"},
         {"Brightness Start", "Brightness Start Spread", "Brightness End", "Brightness End Spread",
          "Brightness Shape"},
         "0 (black) to 1 (the texture as it is); the game takes values beyond as 0 or 1. With "
         "add, black shows nothing: a fade"},
        {{"stretchStart", "stretchStartSpread", "stretchEnd", "stretchEndSpread", "stretchShape"},
         {"Stretch Start", "Stretch Start Spread", "Stretch End", "Stretch End Spread",
          "Stretch Shape"},
         "the texture's size on the particle: 1 as it is; above 1 larger, its edges cut off; "
         "below 1 smaller, the texture's edge pixels filling the rest of the square. At 0 the "
         "game divides by zero"}};
    // Accessor tables indexed like tweens: 0 opacity, 1 brightness, 2 stretch, as TweenOpacity,
    // TweenBrightness and TweenStretch number them.
    static float& (*const starts[3])(Emitter&) = {
        VX_FLOAT(e.tweenStart[0]), VX_FLOAT(e.tweenStart[1]), VX_FLOAT(e.tweenStart[2])};
    static float& (*const startSpreads[3])(Emitter&) = {VX_FLOAT(e.tweenStartSpread[0]),
                                                        VX_FLOAT(e.tweenStartSpread[1]),
                                                        VX_FLOAT(e.tweenStartSpread[2])};
    static float& (*const ends[3])(Emitter&) = {VX_FLOAT(e.tweenEnd[0]), VX_FLOAT(e.tweenEnd[1]),
                                                VX_FLOAT(e.tweenEnd[2])};
    static float& (*const endSpreads[3])(Emitter&) = {VX_FLOAT(e.tweenEndSpread[0]),
                                                      VX_FLOAT(e.tweenEndSpread[1]),
                                                      VX_FLOAT(e.tweenEndSpread[2])};
    static TweenShape& (*const shapes[3])(Emitter&) = {
        VX_SHAPE(e.tweenShape[0]), VX_SHAPE(e.tweenShape[1]), VX_SHAPE(e.tweenShape[2])};
    const char* spread = "how far each particle's value may differ from the one beside, either way";
    // Each value pushes five entries (start, start spread, end, end spread, shape), so opacity's
    // come first, then brightness's, then stretch's.
    for (int k = 0; k < 3; ++k) {
        const Tween& t = tweens[k];
        // Start and end are kept aside so that fraction can be set on both before they are pushed.
        FieldInfo start = Number(t.ids[0], t.labels[0], g, starts[k], 0.01, "", "", t.what);
        FieldInfo end = Number(t.ids[2], t.labels[2], g, ends[k], 0.01, "", "", t.what);
        // Opacity and brightness are meant from 0 to 1 (the game clamps
        // them there) without the sheet holding them to it.
        start.fraction = end.fraction = k < 2;
        f.push_back(start);
        f.push_back(Number(t.ids[1], t.labels[1], g, startSpreads[k], 0.01, "", "", spread));
        f.push_back(end);
        f.push_back(Number(t.ids[3], t.labels[3], g, endSpreads[k], 0.01, "", "", spread));
        // The three shapes share one trailer field, value k at byte k.
        f.push_back(InTrailer(Shape(t.ids[4], t.labels[4], g, shapes[k], 0, kTweenShapeCount - 1,
                                    "How the value goes from its start to its end over each "
                                    "particle's life: in a line; to the end value at mid-life and "
                                    "back (in and out, or smoothly); or the start value for the "
                                    "first half of the life and the end value for the second "
                                    "(step)."),
                              kShapesTag, k, kShapesGarbled));
    }
    {
        // Frames is an integer entry held to 1 to 8, stored in the frames' trailer field from byte
        // 0, with the frame rate from byte 1 and the start frame from byte 5.
        FieldInfo frames{"frames", "Frames", g, FieldKind::Count};
        frames.count = [](Emitter& em) -> std::int32_t& { return em.frames; };
        frames.ranged = true;
        frames.low = 1;
        frames.high = 8;
        frames.unitName = "frames";
        frames.help =
            "how many pictures the texture's \"%d\" stands for, 1 up (textures/sfx/flame%d.tga "
            "with 8: flame1.tga to flame8.tga); the game shows them in turn. Each particle starts "
            "on the first frame where the game's frame grid stands at its birth, up to one frame "
            "early: a life of a whole number of rounds of the frames starts every life there";
        frames.drawsParticles = false;
        f.push_back(InTrailer(frames, kFramesTag, 0, kFramesGarbled));
    }
    {
        FieldInfo start{"startFrame", "Start Frame", g, FieldKind::Count};
        start.count = [](Emitter& em) -> std::int32_t& { return em.startFrame; };
        start.ranged = true;
        // The low end is 0, not 1, because 0 asks for a random frame.
        start.low = 0;
        start.high = 8;
        start.help =
            "the frame each particle shows at its birth, from 1; 0: a frame of its own, drawn at "
            "random";
        start.drawsParticles = false;
        f.push_back(InTrailer(start, kFramesTag, 5, kFramesGarbled));
    }
    {
        // The frame rate is held to 0 to 120 frames a second; its no-number message is its own,
        // beside the field's garbled text.
        FieldInfo rate = Ranged(
            Number("frameRate", "Frame Rate", g, VX_FLOAT(e.frameRate), 1, " fps",
                   "frames a second", "how many of the texture's frames the game shows a second"),
            0, 120);
        rate.drawsParticles = false;
        f.push_back(InTrailer(rate, kFramesTag, 1, kFramesGarbled,
                              "the frame rate is not a finite number from 0 up"));
    }
    const char* colourHelp =
        "red, green and blue from 0 to 255, or #RRGGBB: the texture's colours are multiplied "
        "by it (white: the texture as it is). The game draws the same on every client: the "
        "export writes tinted copies of the texture beside the shaders";
    // Static function pointers built from capture-less lambdas, the same form the macros give.
    static Rgb& (*const colourStart)(Emitter&) = [](Emitter& e) -> Rgb& { return e.colourStart; };
    static Rgb& (*const colourEnd)(Emitter&) = [](Emitter& e) -> Rgb& { return e.colourEnd; };
    static TweenShape& (*const colourShape)(Emitter&) = [](Emitter& e) -> TweenShape& {
        return e.colourShape;
    };
    // The birth colour is stored from byte 0 and the end colour from byte 3, three bytes apart as
    // an Rgb's three bytes are, and the shape from byte 6.
    f.push_back(InTrailer(Colour("colourStart", "Colour at Birth", colourStart, colourHelp),
                          kColourTag, 0, kColourGarbled));
    f.push_back(InTrailer(Colour("colourEnd", "Colour at End", colourEnd, colourHelp), kColourTag,
                          3, kColourGarbled));
    f.push_back(
        InTrailer(Shape("colourShape", "Colour Shape", g, colourShape, 0, kTweenShapeCount - 1,
                        "How the colour goes from birth to the end of the life: in a line; "
                        "to the end colour at mid-life and back (in and out, or smoothly); "
                        "or the birth colour for the first half of the life and the end "
                        "colour for the second (step)."),
                  kColourTag, 6, kColourGarbled));
    {
        FieldInfo list = Words(
            "frameList", "Frame List", g, FieldKind::Text, EffectField::Texture,
            VX_TEXT(e.frameList),
            "The frames as a list of up to 8 textures separated by blanks "
            "(textures/sfx/flame1.tga textures/sfx/flame4.tga ...), shown in turn at the frame "
            "rate in the place of the texture; empty: the texture's own frames.");
        // trailerText points at FrameListReadable: up to 8 names of up to 63 printable characters.
        list.trailerText = &FrameListReadable;
        f.push_back(InTrailer(list, kFrameListTag, 0, kFrameListGarbled));
    }
    {
        // The streak is held to 0 to 64 widths in steps of a half; trailerRanged is set, and its
        // no-number message names that range.
        FieldInfo streak = Ranged(
            Number("streak", "Streak Length", g, VX_FLOAT(e.streak), 0.5, " widths", "widths",
                   "0: each particle a square facing the viewer. Above 0: each particle a streak "
                   "this many widths long, along its straight path (its speed's direction; "
                   "straight up for a particle that does not move), turned about that line to "
                   "face the viewer, the texture's top leading. For rain and sparks"),
            0, 64);
        streak.drawsParticles = false;
        streak.trailerRanged = true;
        f.push_back(InTrailer(streak, kStreakTag, 0, kStreakGarbled,
                              "the streak's length is not a number from 0 to 64"));
    }
    const char* s = "Shader";
    // The shader entries are text, each tied to its game field; like every Words entry, they are
    // marked as not drawing particles.
    f.push_back(Words("mapFolder", "Map Texture Folder", s, FieldKind::Text, EffectField::MapFolder,
                      VX_TEXT(e.mapDir),
                      "The folder under textures/ that the shaders are named in, usually "
                      "the map's name: the map compiler and the game find the shaders by "
                      "these names."));
    f.push_back(Words("effectName", "Effect Name", s, FieldKind::Text, EffectField::EffectName,
                      VX_TEXT(e.effectName),
                      "The name every particle's shader starts with; the particle's "
                      "number follows it."));
    f.push_back(Words("editorImage", "Editor Image", s, FieldKind::Text, EffectField::EditorImage,
                      VX_TEXT(e.editorImage),
                      "The picture the map editor shows on the particles' brushes; the "
                      "game never shows it. A path in the game folder."));
    return f;
}

#undef VX_FLOAT
#undef VX_TEXT
#undef VX_SHAPE

}  // namespace

// Built on the first call and kept for the program's life; the entries and their order never
// change after that.
const std::vector<FieldInfo>& Fields() {
    static const std::vector<FieldInfo> fields = MakeFields();
    return fields;
}

// A linear search comparing id with each entry's id; -1 when none matches.
int FieldIndex(const std::string& id) {
    const std::vector<FieldInfo>& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (id == fields[i].id) return static_cast<int>(i);
    return -1;
}

// Unlike FieldIndex, an unknown id is an error here: std::out_of_range with "no field " and the
// id.
const FieldInfo& Field(const std::string& id) {
    const int index = FieldIndex(id);
    if (index < 0) throw std::out_of_range("no field " + id);
    return Fields()[static_cast<std::size_t>(index)];
}

namespace {

// Compares bit patterns, so 0.0f and -0.0f differ and NaNs of the same bits are equal.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

bool SameFieldValue(const FieldInfo& field, const Emitter& a, const Emitter& b) {
    // The accessors reach into the emitters; reading through them changes nothing.
    Emitter& x = const_cast<Emitter&>(a);
    Emitter& y = const_cast<Emitter&>(b);
    // The accessor is chosen by kind. Text and Blend leave the switch and compare through text,
    // the strings by content.
    switch (field.kind) {
        case FieldKind::Number:
            // For example, a speed of 0.0 in one emitter and -0.0 in the other compare unequal
            // here.
            return SameBits(field.number(x), field.number(y));
        case FieldKind::Count:
            return field.count(x) == field.count(y);
        case FieldKind::Shape:
            return field.shape(x) == field.shape(y);
        case FieldKind::Area:
            return field.area(x) == field.area(y);
        case FieldKind::Colour:
            return field.colour(x) == field.colour(y);
        case FieldKind::Text:
        case FieldKind::Blend:
            break;
    }
    return field.text(x) == field.text(y);
}

// The reference is a default emitter built on the first call. The accessors hand back non-const
// references to it, which are only read here. Numbers compare with ==, not by bits: -0.0 counts as
// at the start and a NaN never does. Other kinds go through SameFieldValue.
bool FieldAtStart(const FieldInfo& field, const Emitter& emitter) {
    static Emitter start;
    Emitter& e = const_cast<Emitter&>(emitter);
    if (field.kind == FieldKind::Number) return field.number(e) == field.number(start);
    return SameFieldValue(field, emitter, start);
}

}  // namespace vexlume
