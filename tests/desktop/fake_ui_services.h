#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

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

    std::vector<Shown> messages;
    // Runs while a message box is up, to look at what the user sees then.
    std::function<void()> whileMessageShows;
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
