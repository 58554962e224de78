#pragma once

#include <QString>
#include <array>

namespace vexlume {
struct Effect;
}

// The words the status bar uses for what an export wrote.

// "12 particles", "1 particle", or "12 particles of 2 layers" (the visible
// ones, which are written), and the hidden layers left out.
QString ParticlesText(const vexlume::Effect& effect);
// "10 brushes", "1 brush": one a visible particle.
QString BrushesText(const vexlume::Effect& effect);
// "X Y Z" as typed: 0.1 said as 0.1, not as the 17 digits of its double.
QString PointText(const std::array<double, 3>& at);
