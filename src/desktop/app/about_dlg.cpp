/*
 * Builds the About box: icon, version, makers and a linked note stacked in a middle column, an OK
 * button on the right, and the credit line across the bottom row of a grid.
 */
#include "desktop/app/about_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/writers/product_info.h"
#include "desktop/app/hyper_link.h"
#include "desktop/resources/app_icon.h"

const char* const kCreditLine = "Copyright \u00a9 2025-2026 the Tandrel team";

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Vexlume");
    setObjectName("aboutDialog");

    auto* icon = new QLabel(this);
    // Drawn for the screen's scale: 64 pixels at twice the scale, not 32
    // blown up.
    const qreal scale = devicePixelRatioF();
    QImage image = AppIconImage(qRound(32 * scale));
    // With this ratio the image lays out at 32 logical pixels whatever its pixel count, e.g. 48
    // pixels at a scale of 1.5.
    image.setDevicePixelRatio(scale);
    icon->setPixmap(QPixmap::fromImage(image));
    icon->setObjectName("icon");

    auto* name = new QLabel("Vexlume Version 1.1", this);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName("version");
    auto* makers = new QLabel("By the Tandrel team", this);
    auto* info = new QLabel(
        "For information on how to use this program and to download the latest version see", this);
    info->setWordWrap(true);
    link = new HyperLink(kProjectWebAddress, this);
    link->setObjectName("linkLabel");
    auto* credit = new QLabel(QString::fromUtf8(kCreditLine), this);
    credit->setObjectName("credit");

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okButton");
    // Enter presses OK, which accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(makers);
    texts->addSpacing(12);
    texts->addWidget(info);
    texts->addWidget(link);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addLayout(texts, 0, 1);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
    // The credit spans all three columns of the second row.
    grid->addWidget(credit, 1, 0, 1, 3);
    // Only the text column takes spare width, so icon and button keep their natural sizes.
    grid->setColumnStretch(1, 1);
    // The width is at least 420: a hint of 380 gives 420, one of 500 keeps 500.
    setFixedWidth(sizeHint().width() < 420 ? 420 : sizeHint().width());
}
