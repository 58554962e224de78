/*
 * Builds the short phrases the status bar shows after an export: particle and brush counts taken
 * from visible layers only, and a point written with the fewest digits that read back as the same
 * double.
 */
#include "desktop/export/export_news.h"

#include <QLocale>

#include "core/model/effect.h"

QString ParticlesText(const vexlume::Effect& effect) {
    std::size_t count = 0;
    int layers = 0;
    for (const vexlume::Layer& layer : effect.layers) {
        if (layer.hidden) continue;
        count += layer.particles.size();
        ++layers;
    }
    // For example, three visible layers holding 0, 4 and 8 particles give "12 particles of 3
    // layers"; an empty visible layer still counts as a layer.
    QString text = count == 1 ? QString("1 particle") : QString("%1 particles").arg(count);
    if (layers > 1) text += QString(" of %1 layers").arg(layers);
    // Hidden layers are the total minus the visible ones: five layers with two hidden add " (2
    // hidden layers left out)".
    const int hidden = static_cast<int>(effect.layers.size()) - layers;
    if (hidden > 0)
        text += hidden == 1 ? QString(" (1 hidden layer left out)")
                            : QString(" (%1 hidden layers left out)").arg(hidden);
    return text;
}

QString BrushesText(const vexlume::Effect& effect) {
    std::size_t count = 0;
    for (const vexlume::Layer& layer : effect.layers)
        if (!layer.hidden) count += layer.particles.size();
    return count == 1 ? QString("1 brush") : QString("%1 brushes").arg(static_cast<int>(count));
}

QString PointText(const std::array<double, 3>& at) {
    constexpr int kShortest = QLocale::FloatingPointShortest;
    return QString("%1 %2 %3")
        .arg(at[0], 0, 'g', kShortest)
        .arg(at[1], 0, 'g', kShortest)
        .arg(at[2], 0, 'g', kShortest);
}
