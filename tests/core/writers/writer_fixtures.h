/*
 * Fixtures shared by the writer tests: the header text each written file is expected to start
 * with, a CR LF form of expected text, and a document holding one particle of known values.
 * ExpectedShaderHeader appends its notice to ExpectedHeader, so the common header always comes
 * first. MakeWorkedExample resets the document before editing it, which gives it the first layer
 * that it then fills.
 */
#pragma once

#include <string>

#include "core/document/particle_doc.h"
#include "core/writers/product_info.h"

namespace vexlume::test {

// Text with LF line ends as the files hold it, with CR LF.
inline std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A CR goes before each LF, so "a\nb" becomes "a\r\nb".
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

inline std::string ExpectedHeader() {
    return std::string(
               "// This file was automatically created by Vexlume.\n"
               "// For more information about Vexlume, please\n"
               "// visit ") +
           kProjectWebAddress + "\n\n";
}

inline std::string ExpectedShaderHeader() {
    return ExpectedHeader() +
           "// If this file was created with work-around code switched on,\n"
           "// you will have to remove all occurences of the string\n"
           "// \"//-UNCMT4RELEASE-//\" after you compile the map.\n"
           "// \n"
           "// If you forget to do this,  your particles will look flat and \n"
           "// will have misaligned textures.\n\n";
}

// The particle of the worked example.
inline Particle WorkedParticle() {
    Particle p;
    p.move = Vector3(12.5f, -3.25f, 79.0f);
    p.value[EmitRotation] = 90;
    p.value[EmitSpeed] = 40;
    p.value[EmitLife] = 2;
    p.value[EmitSpawnTime] = 0.25f;
    // Opacity fades from 1 to 0, brightness stays at 1 and stretch doubles from 1 to 2 over the
    // particle's life.
    p.tweenStart[TweenOpacity] = 1;
    p.tweenEnd[TweenOpacity] = 0;
    p.tweenStart[TweenBrightness] = 1;
    p.tweenEnd[TweenBrightness] = 1;
    p.tweenStart[TweenStretch] = 1;
    p.tweenEnd[TweenStretch] = 2;
    return p;
}

// The default document holding one particle of known values.
inline void MakeWorkedExample(EffectDocument& doc) {
    // The reset to a new document is what makes layers[0] exist before it is indexed below.
    doc.OnNewDocument();
    Effect effect = doc.GetEffect();
    // Every particle of the first layer is replaced by the single worked particle, and any other
    // layers keep theirs.
    effect.layers[0].particles = {WorkedParticle()};
    doc.SetEffect(std::move(effect));
}

}  // namespace vexlume::test
