#include "desktop/properties/field_help.h"

#include <QWidget>
#include <cstring>

#include "core/engine/game_blend.h"
#include "core/document/particle_doc.h"

namespace field_help {

namespace {

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Whether the blend, as the game reads it, weighs anything by the alpha.
bool UsesAlpha(const QString& blend) {
    const vexlume::GameBlend read = vexlume::BlendAsTheGameReads(blend.toStdString());
    auto alpha = [](vexlume::BlendFactor f) {
        return f == vexlume::BlendFactor::SrcAlpha || f == vexlume::BlendFactor::OneMinusSrcAlpha;
    };
    return read.blended && (alpha(read.source) || alpha(read.destination));
}

}  // namespace

QString Emitter(const char* field) {
    if (Is(field, "axisList"))
        return "The axis whose turn of the emitter's direction the two fields beside it set. "
               "Particles leave along the up axis (z) turned by these.";
    if (Is(field, "baseEdit"))
        return "Degrees, 0 to 360: the emitter's turn about the axis chosen in the list.";
    if (Is(field, "spreadEdit"))
        return "Degrees, 0 to 360: each particle's turn about that axis differs from the base "
               "by up to this much either way.";
    if (Is(field, "speedEdit"))
        return "Units a second the particles fly (a player is 56 units tall). Any number; "
               "below 0 they fly backwards.";
    if (Is(field, "speedSpreadEdit"))
        return "Units a second each particle's speed differs from the base by, at most, either "
               "way.";
    if (Is(field, "lifeEdit"))
        return "Seconds, 0 to 60: how long a particle flies before it starts again from the "
               "emitter. The game repeats every particle with its life.";
    if (Is(field, "lifeSpreadEdit"))
        return "Seconds each particle's life differs from the base by, at most, either way.";
    if (Is(field, "spawnTimeEdit"))
        return "A fraction of the life, 0 to 1: where in its life a particle is at time 0, so "
               "that particles do not all start together.";
    if (Is(field, "spawnTimeSpreadEdit"))
        return "A fraction of the life, 0 to 1: each particle's spawn time differs from the "
               "base by up to this much either way.";
    if (Is(field, "particlesEdit"))
        return "1 to 1000 particles. Each is a brush and a shader of its own in the map: the "
               "game draws them all, every frame, wherever the effect is in view.";
    return {};
}

QString Graphic(const char* field) {
    if (Is(field, "textureEdit"))
        return "The picture each particle shows, as the game names it: a path in the game "
               "folder, such as textures/sfx/flame1.tga (a .jpg of the same name is found "
               "too). Up to 63 characters.";
    if (Is(field, "blendCombo"))
        return "How the particles mix with what is behind them: add brightens (black shows "
               "nothing), blend mixes by the texture's alpha and the opacity, filter darkens. "
               "Or two OpenGL factors, such as GL_ONE GL_ONE.";
    if (Is(field, "tweenList"))
        return "The value whose start and end (and shape over the life) the fields beside it "
               "set: opacity, brightness or stretch.";
    if (Is(field, "rotationEdit"))
        return "Degrees a second the texture turns on each particle (positive: clockwise as "
               "seen). The game turns it in steps of 360/1024 degrees.";
    if (Is(field, "rotationSpreadEdit"))
        return "Degrees a second each particle's turn differs from the base by, at most, "
               "either way.";
    return {};
}

QString ShaderFile(const char* field) {
    if (Is(field, "mapDirEdit"))
        return "The folder under textures/ that the shaders are named in, usually the map's "
               "name: the map compiler and the game find the shaders by these names.";
    if (Is(field, "effectNameEdit"))
        return "The name every particle's shader starts with; the particle's number follows "
               "it.";
    if (Is(field, "referenceEdit"))
        return "The name of the first particle's shader as the map refers to it: made of the "
               "two fields above.";
    if (Is(field, "editorImageEdit"))
        return "The picture the map editor shows on the particles' brushes; the game never "
               "shows it. A path in the game folder.";
    return {};
}

QString Tween(int tween, const char* field, const QString& blend) {
    const bool spread = Is(field, "startSpreadEdit") || Is(field, "endSpreadEdit");
    const bool start = Is(field, "startEdit") || Is(field, "startSpreadEdit");
    const QString when = start ? "at a particle's birth" : "at the end of its life";
    QString text;
    switch (tween) {
        case TWEEN_OPACITY:
            text = spread ? "How much each particle's opacity " + when +
                                " differs from the value beside, at most, either way."
                          : "Opacity " + when +
                                ": 0 (invisible) to 1 (opaque); the game takes values beyond "
                                "as 0 or 1.";
            if (!UsesAlpha(blend))
                text += " With the blend " + blend +
                        " the game ignores it: fade with the brightness instead.";
            return text;
        case TWEEN_BRIGHTNESS:
            return spread ? "How much each particle's brightness " + when +
                                " differs from the value beside, at most, either way."
                          : "Brightness " + when +
                                ": 0 (black) to 1 (the texture as it is); the game takes "
                                "values beyond as 0 or 1. With add, black shows nothing: "
                                "a fade.";
        case TWEEN_STRETCH:
            return spread ? "How much each particle's stretch " + when +
                                " differs from the value beside, at most, either way."
                          : "The texture's size on the particle " + when +
                                ": 1 as it is; above 1 larger, its edges cut off; below 1 "
                                "smaller, the texture's edge pixels filling the rest of the "
                                "square. At 0 the game divides by zero.";
        default:
            return {};
    }
}

void Show(QWidget* field, const QString& text) {
    field->setToolTip(text.isEmpty() ? QString() : "<p>" + text.toHtmlEscaped() + "</p>");
}

}  // namespace field_help
