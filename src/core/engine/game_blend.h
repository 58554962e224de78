#pragma once

#include <optional>
#include <string_view>

namespace vexlume {

// The blend the game makes of a stage's "blendfunc" line. Its shader parser
// takes add, filter and blend in any letter case; otherwise a source and a
// destination factor, each from its own list, an unknown name read as
// GL_ONE after a warning; a lone unknown word leaves the stage unblended.

enum class BlendFactor {
    One,
    Zero,
    DstColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    SrcAlphaSaturate
};

struct GameBlend {
    bool blended = false;  // false: the stage is drawn opaque
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
};

// The factor a name stands for in the first or the second place, or none
// when the game does not know it there (any letter case).
std::optional<BlendFactor> SourceFactorNamed(std::string_view name);
std::optional<BlendFactor> DestinationFactorNamed(std::string_view name);
// add, filter or blend, in any letter case.
bool IsBlendWord(std::string_view word);

GameBlend BlendAsTheGameReads(std::string_view text);

// Whether the blend weighs anything by the texture's alpha (and with it the
// particle's opacity): a factor of the source alpha on either side.
bool WeighsByAlpha(const GameBlend& blend);

// Whether the game draws the stage opaque: unblended, or GL_ONE GL_ZERO,
// which its parser takes as no blend. Such a shader sorts before every
// blended one, and its surfaces write their depth, hiding whatever is
// behind them, drawn before or after; a blended stage writes no depth (a
// blendfunc clears the stage's depth writes) but is still hidden behind
// what did write it.
bool DrawnOpaque(const GameBlend& blend);

}  // namespace vexlume
