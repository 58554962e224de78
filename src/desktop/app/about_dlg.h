#pragma once

#include <QDialog>

class HyperLink;

// Help > About: the program's icon, name and version, its makers and a link
// to its web page.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    HyperLink* link;
};

// The credit line under the link.
extern const char* const kCreditLine;
