#pragma once

#include <QColor>
#include <QLabel>

// A text that opens a web address: underlined in blue, purple once the
// desktop has opened it; when opening fails it only beeps. The address is the
// label's text as it was at the first click.
class HyperLink : public QLabel {
    Q_OBJECT
public:
    explicit HyperLink(const QString& text, QWidget* parent = nullptr);

    QColor CurrentColour() const { return visited ? visitedColour : linkColour; }

    const QColor linkColour{0, 0, 255};
    const QColor visitedColour{128, 0, 128};
    bool visited = false;
    QString url;

    void OnClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyColour();
};
