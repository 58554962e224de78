// A start on the set-up of the last rendering check that passed shows its
// window without waiting for the check, which is made all the same: the
// preview waits for it, and a check that fails then ends the program with
// the words the first check of a start would have said.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <future>

#include "core/cli/effect_command_line_info.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/app/rendering_record.h"
#include "desktop/fake_ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/settings/settings.h"

namespace {

using vexlume::test::FakeUiServices;

bool RecordHoldsFor(const std::string& server) {
    return rendering_record::Holds(Settings::RenderingCheck().toStdString(), server, environ);
}

// A first start on the server "A" whose check passes: it keeps its record.
void FirstStartOnA() {
    EditorApp app;
    app.SetContextCheck([] { return true; });
    app.SetDisplayServer([] { return std::string("A"); });
    ASSERT_EQ(app.InitInstance(CommandLineInfo()), 0);
    app.MainFrame()->close();
}

TEST(KnownGoodStart, TheFirstStartWaitsForTheCheckAndKeepsWhatItFound) {
    Settings::SetRenderingCheck({});
    FakeUiServices ui;
    FirstStartOnA();
    EXPECT_TRUE(RecordHoldsFor("A"));
    EXPECT_FALSE(RecordHoldsFor("B"));
    EXPECT_TRUE(ui.messages.empty());
    Settings::SetRenderingCheck({});
}

// After a start on "A" whose check passed, a start on "A" (known good)
// shows its window before the check answers; a start on "B" (another
// server: another driver may come with it) waits for its check as a first
// start does. Either way a check that fails ends the program with the first
// check's words and forgets the record; one that passes keeps it for the
// set-up of this start.
TEST(KnownGoodStart, TrustedOnTheSameSetUpCheckedAgainMeanwhile) {
    struct Case {
        const char* name;
        const char* server;
        bool answer;
        bool knownGood;  // the window shows before the check answers
    };
    const Case cases[] = {
        {"the same set-up, the check passes", "A", true, true},
        {"the same set-up, the check fails", "A", false, true},
        {"another set-up, the check passes", "B", true, false},
        {"another set-up, the check fails", "B", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::SetRenderingCheck({});
        FirstStartOnA();
        ASSERT_TRUE(RecordHoldsFor("A"));
        FakeUiServices ui;
        std::promise<bool> answer;
        std::shared_future<bool> answered = answer.get_future().share();
        // A start that waits for its check is given its answer at once.
        if (!c.knownGood) answer.set_value(c.answer);
        EditorApp app;
        app.SetContextCheck([answered] { return answered.get(); });
        app.SetDisplayServer([server = std::string(c.server)] { return server; });
        const int status = app.InitInstance(CommandLineInfo());
        if (!c.knownGood) {
            // As at a first start: the answer before the window.
            if (c.answer) {
                EXPECT_EQ(status, 0);
                EXPECT_TRUE(RecordHoldsFor(c.server));
                EXPECT_FALSE(RecordHoldsFor("A"));
                EXPECT_TRUE(ui.messages.empty());
                app.MainFrame()->close();
            } else {
                EXPECT_EQ(status, 3);
                EXPECT_EQ(app.MainFrame(), nullptr);
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].text, "Failed to create empty document.");
                EXPECT_TRUE(Settings::RenderingCheck().isEmpty());
            }
            continue;
        }
        // Known good: the window is up, its preview held, before the answer.
        ASSERT_EQ(status, 0);
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        QTest::qWait(20);
        EXPECT_TRUE(app.MainFrame()->View()->FramesHeld());
        EXPECT_TRUE(ui.messages.empty());
        answer.set_value(c.answer);
        if (c.answer) {
            QTRY_VERIFY(!app.MainFrame()->View()->FramesHeld());
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_TRUE(RecordHoldsFor("A"));
            app.MainFrame()->close();
        } else {
            // The program ends as the event loop takes the answer.
            QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
            EXPECT_EQ(QApplication::exec(), 3);
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "Failed to create empty document.");
            EXPECT_TRUE(app.MainFrame()->View()->FramesHeld());
            EXPECT_TRUE(Settings::RenderingCheck().isEmpty());
        }
    }
    Settings::SetRenderingCheck({});
}

}  // namespace
