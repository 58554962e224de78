#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "desktop/platform/ui_services.h"
#include "qt_printers.h"

namespace vexlume::test {

// Answers every dialog from a script and keeps what was shown.
class FakeUiServices final : public UiServices {
public:
    struct Shown {
        QString text;
        Icon icon;
    };

    FakeUiServices() { UiServices::Install(this); }
    ~FakeUiServices() override { UiServices::Install(nullptr); }

    void Message(QWidget*, const QString& text, Icon icon) override {
        messages.push_back({text, icon});
        if (whileMessageShows) whileMessageShows();
    }
    Answer AskYesNoCancel(QWidget*, const QString& text) override {
        questions.push_back(text);
        events.push_back("ask");
        if (answers.empty()) return Answer::Cancel;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString GetOpenFileName(QWidget*, const QStringList& filters,
                            const QString& startFolder) override {
        lastFilters = filters;
        lastStartFolder = startFolder;
        events.push_back("open dialog");
        return NextPath();
    }
    QString GetSaveFileName(QWidget*, const QStringList& filters, const QString& suffix,
                            const QString& initialName, const QString& startFolder,
                            const QString& title) override {
        lastInitialName = initialName;
        lastTitle = title;
        lastFilters = filters;
        lastStartFolder = startFolder;
        lastSuffix = suffix;
        return NextPath();
    }
    QString GetExistingDirectory(QWidget*, const QString&, const QString& startFolder) override {
        lastStartFolder = startFolder;
        events.push_back("folder dialog");
        return NextPath();
    }
    bool OpenUrl(const QString& url) override {
        openedUrls.push_back(url);
        return urlResult;
    }
    void Beep() override { ++beeps; }
    // A dialog of ours is shown while `whileDialogRuns` looks at it and
    // returns its result; without one it is cancelled at once, never waited
    // for.
    int RunDialog(QDialog& dialog) override {
        events.push_back("dialog " + dialog.objectName().toStdString());
        if (!whileDialogRuns) return QDialog::Rejected;
        // Modal to the whole program while it is up, as a dialog run for
        // real is.
        const Qt::WindowModality modality = dialog.windowModality();
        if (modality == Qt::NonModal) dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        const int result = whileDialogRuns(dialog);
        dialog.hide();
        dialog.setWindowModality(modality);
        return result;
    }
    // The same for a dialog of the type D.
    template <typename D, typename F>
    static std::function<int(QDialog&)> As(F run) {
        return [run](QDialog& dialog) { return run(static_cast<D&>(dialog)); };
    }

    std::vector<Shown> messages;
    // Runs while a message box is up, to look at what the user sees then.
    std::function<void()> whileMessageShows;
    std::function<int(QDialog&)> whileDialogRuns;
    // The order in which the questions and file dialogs came.
    std::vector<std::string> events;
    std::vector<QString> questions;
    std::deque<Answer> answers;
    std::deque<QString> paths;
    QStringList lastFilters;
    QString lastStartFolder;
    QString lastSuffix;
    QString lastTitle;
    QString lastInitialName;  // the file name a save dialog suggested
    std::vector<QString> openedUrls;
    bool urlResult = true;
    int beeps = 0;

private:
    QString NextPath() {
        if (paths.empty()) return {};
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};

}  // namespace vexlume::test
