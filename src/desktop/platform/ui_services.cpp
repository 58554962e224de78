/*
 * Gives the program one place for every interaction that waits on the user: message boxes, a
 * Yes/No/Cancel question, open, save and folder dialogs, opening a web address, and the beep.
 * DesktopServices carries these out with Qt's widgets. UiServices::Instance returns it unless
 * Install has set a replacement. The open and save dialogs both go through SetUpFileDialog, which
 * forces Qt's non-native dialog and makes an "(*.*)" filter match names without a dot, both when
 * the dialog opens and whenever the user picks another filter.
 */
#include "desktop/platform/ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QUrl>

namespace {

// Stop becomes Critical; Information, and any value outside the enum, falls through to Information
// after the switch.
QMessageBox::Icon ToQt(UiServices::Icon icon) {
    switch (icon) {
        case UiServices::Icon::Warning:
            return QMessageBox::Warning;
        case UiServices::Icon::Stop:
            return QMessageBox::Critical;
        case UiServices::Icon::Question:
            return QMessageBox::Question;
        case UiServices::Icon::Information:
            break;
    }
    return QMessageBox::Information;
}

// A filter whose patterns are "*.*" is meant for every file; taken
// literally it hides files without a dot.
bool MatchesEverything(const QString& filter) { return filter.endsWith("(*.*)"); }

// Only a filter ending in "(*.*)" is widened. Every file system model among the dialog's children
// gets the single pattern "*", so a name such as "Makefile" shows too.
void WidenAllFiles(QFileDialog& dialog, const QString& filter) {
    if (!MatchesEverything(filter)) return;
    for (auto* model : dialog.findChildren<QFileSystemModel*>())
        model->setNameFilters({QStringLiteral("*")});
}

class DesktopServices final : public UiServices {
public:
    void Message(QWidget* parent, const QString& text, Icon icon) override {
        QMessageBox box(ToQt(icon), "Vexlume", text, QMessageBox::Ok, parent);
        box.exec();
    }

    // Any result other than Yes or No counts as Cancel, such as closing the box with Escape.
    // Answer::Ok is never returned here.
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, "Vexlume", text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            default:
                return Answer::Cancel;
        }
    }

    QString GetOpenFileName(QWidget* parent, const QStringList& filters,
                            const QString& startFolder) override {
        QFileDialog dialog(parent);
        if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        SetUpFileDialog(dialog, filters);
        // An empty string means cancelled. An accepted dialog with no selected file is treated the
        // same way.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }

    QString GetSaveFileName(QWidget* parent, const QStringList& filters,
                            const QString& defaultSuffix, const QString& initialName,
                            const QString& startFolder, const QString& title) override {
        QFileDialog dialog(parent);
        if (!title.isEmpty()) dialog.setWindowTitle(title);
        if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        SetUpFileDialog(dialog, filters);
        dialog.setDefaultSuffix(defaultSuffix);
        // Overwrite confirmation is set explicitly, so the dialog asks before the user replaces an
        // existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (!initialName.isEmpty()) dialog.selectFile(initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }

    QString GetExistingDirectory(QWidget* parent, const QString& title,
                                 const QString& startFolder) override {
        // Uses Qt's static helper rather than a dialog object, still forcing the non-native
        // dialog. It returns an empty string when cancelled.
        return QFileDialog::getExistingDirectory(
            parent, title, startFolder,
            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    }

    bool OpenUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
    void Beep() override { QApplication::beep(); }
    int RunDialog(QDialog& dialog) override { return dialog.exec(); }
};

// Set by Install and not owned, so whoever installs it must keep it alive until it is removed
// again with null.
UiServices* g_installed = nullptr;

}  // namespace

void SetUpFileDialog(QFileDialog& dialog, const QStringList& filters) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(filters);
    // The dialog sets its model's patterns from the chosen filter first and
    // tells us after, so the wider pattern is the one that holds.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { WidenAllFiles(dialog, filter); });
    // The filter selected when the dialog opens emits no filterSelected, so it is widened here
    // directly.
    WidenAllFiles(dialog, dialog.selectedNameFilter());
}

UiServices& UiServices::Instance() {
    // Built on the first call and kept until the program ends. An installed replacement takes
    // precedence over it.
    static DesktopServices real;
    return g_installed ? *g_installed : real;
}

void UiServices::Install(UiServices* services) { g_installed = services; }
