#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;
class QWidget;

// Sets up a file dialog of ours: Qt's own dialog (the same on every desktop),
// the given filters, and "All Files (*.*)" matching every file, also those
// without a dot in their name, as the name promises.
void SetUpFileDialog(QFileDialog& dialog, const QStringList& filters);

// Everything that waits for the user outside our own windows: message boxes,
// file dialogs, the desktop's web browser, the beep. Tests install their own
// so that nothing blocks.
class UiServices {
public:
    enum class Icon { Warning, Stop, Question, Information };
    enum class Answer { Yes, No, Cancel, Ok };

    virtual ~UiServices() = default;

    // A message box titled "Vexlume" with an OK button.
    virtual void Message(QWidget* parent, const QString& text, Icon icon) = 0;
    // "Save changes to <name>?" with Yes, No and Cancel.
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // A full path, or empty when cancelled. filters: "Name (*.ext)" entries,
    // the first selected; defaultSuffix without its dot.
    // startFolder: where the dialog opens (empty: the working folder).
    virtual QString GetOpenFileName(QWidget* parent, const QStringList& filters,
                                    const QString& startFolder) = 0;
    // title: the dialog's caption (empty: the toolkit's own, "Save As").
    virtual QString GetSaveFileName(QWidget* parent, const QStringList& filters,
                                    const QString& defaultSuffix, const QString& initialName,
                                    const QString& startFolder, const QString& title = {}) = 0;
    // A folder chosen in a folder dialog titled `title`, or empty when
    // cancelled.
    virtual QString GetExistingDirectory(QWidget* parent, const QString& title,
                                         const QString& startFolder) = 0;
    // Asks the desktop to open a web address; true when it did.
    virtual bool OpenUrl(const QString& url) = 0;
    virtual void Beep() = 0;
    // Runs one of our own dialogs (the Properties, the Preferences, the
    // texture browser, the About box) as a modal window until it closes;
    // the dialog's result.
    virtual int RunDialog(QDialog& dialog) = 0;

    // Process-wide on purpose: message boxes are raised from deep inside the
    // property pages' validation, the About box's link and every command,
    // and a parameter through all of their constructors would serve only
    // the tests. The desktop installs nothing; a test installs a fake.
    static UiServices& Instance();
    // Installs a replacement (not owned); null restores the real one.
    static void Install(UiServices* services);
};
