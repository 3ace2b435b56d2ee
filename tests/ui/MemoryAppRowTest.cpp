/*
 * Checks one application row that is built directly from a MemoryApp and a quit callback, with no
 * store behind it. The quit tests arrange an answer for the next alert and then click; the click
 * returns after the alert has closed, so the outcome can be checked on the next line. The last
 * test replaces the global Workspace hooks to record what would be opened or started, and puts
 * them back before checking.
 */
#include "ui/components/MemoryAppRow.h"

#include "engine/Localization.h"
#include "platform/DirectoryWalker.h"
#include "support/AlertDriver.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/TagLabel.h"
#include "ui/components/Workspace.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Filled by position, so the values must stay in the order of the fields of MemoryApp. The process
// count is set apart from the two fixed pids, so a test can ask for 0 or 14 processes without
// listing them.
MemoryApp app(int64_t processes, std::optional<QString> bundle, std::optional<QString> path)
{
    return {QStringLiteral("id"), QStringLiteral("Editor"),
            std::move(bundle),    std::move(path),
            1'500'000'000,        processes,
            {101, 102},           false};
}
} // namespace

class MemoryAppRowTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }

    void showsPillSubtitleAndIcon_data()
    {
        QTest::addColumn<int>("processes");
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("cpuSymbol");
        // A null string marks a value as not known. The test turns it into nullopt, and for the
        // pill it means that none is expected.
        const QString none;
        QTest::newRow("no processes, nothing known") << 0 << none << none << none << "运行中的应用" << true;
        // A single process gets no pill; the counts of 2 and 14 below do.
        QTest::newRow("one process, bundle id")
            << 1 << "org.example.editor" << none << none << "org.example.editor" << true;
        // With both known, the bundle id is the subtitle and the path still decides the icon. The
        // path becomes the subtitle only when there is no bundle id, as in the next row.
        QTest::newRow("two processes, both known") << 2 << "org.example.editor"
                                                   << "/Applications/Editor.app"
                                                   << "2 个进程"
                                                   << "org.example.editor" << false;
        QTest::newRow("path only") << 14 << none << "/Applications/Editor.app"
                                   << "14 个进程"
                                   << "/Applications/Editor.app" << false;
    }
    void showsPillSubtitleAndIcon()
    {
        QFETCH(int, processes);
        QFETCH(QString, bundle);
        QFETCH(QString, path);
        QFETCH(QString, pill);
        QFETCH(QString, subtitle);
        QFETCH(bool, cpuSymbol);
        const auto optional = [](const QString& s) { return s.isNull() ? std::nullopt : std::optional(s); };
        MemoryAppRow row(app(processes, optional(bundle), optional(path)), {});

        auto* shownPill = row.findChild<TagLabel*>(QStringLiteral("processPill"));
        // A missing pill reads as a null string, so one comparison covers both the absence of the
        // pill and its text.
        QCOMPARE(shownPill ? shownPill->text() : QString(), pill);
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("appSubtitle"))->text(), subtitle);
        auto* icon = row.findChild<IconTile*>(QStringLiteral("appIcon"));
        // The cpu symbol is expected exactly where no path is known; with a path the tile shows a
        // picture instead.
        QCOMPARE(icon->symbol() == QStringLiteral("cpu"), cpuSymbol);
        QCOMPARE(icon->showsPicture(), !cpuSymbol);
    }

    void textsFollowTheLanguage()
    {
        L::setCurrent(AppLanguage::english);
        MemoryAppRow row(app(3, std::nullopt, std::nullopt), {});
        QCOMPARE(row.findChild<TagLabel*>(QStringLiteral("processPill"))->text(),
                 QStringLiteral("3 processes"));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("appSubtitle"))->text(),
                 QStringLiteral("Running app"));
        QCOMPARE(row.findChild<QAbstractButton*>(QStringLiteral("quitButton"))->toolTip(),
                 QStringLiteral("Quit App"));
    }

    void quitNeedsConfirmation_data()
    {
        // The object name of the alert button to press.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("calls");
        QTest::newRow("cancel") << "cancelButton" << 0;
        QTest::newRow("quit") << "confirmButton" << 1;
    }
    void quitNeedsConfirmation()
    {
        QFETCH(QString, answer);
        QFETCH(int, calls);
        std::vector<QString> quit;
        MemoryAppRow row(app(2, QStringLiteral("org.example.editor"), std::nullopt),
                         [&](const MemoryApp& a) { quit.push_back(a.name); });
        row.show();
        QString title, message, cancelText, confirmText;
        bool confirmingWhileOpen = false;
        // Runs while the alert is open and before it is answered. The texts are copied out here
        // because the box is not available after the click returns.
        answerNextAlert(answer, [&](QMessageBox& box) {
            title = box.text();
            message = box.informativeText();
            cancelText = box.findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->text();
            confirmText = box.findChild<QAbstractButton*>(QStringLiteral("confirmButton"))->text();
            // Sampled inside the alert, since the flag has to be false again once the click has
            // returned.
            confirmingWhileOpen = row.isConfirmingQuit();
            // Nothing may be quit before the answer. A failure here leaves just this lambda; the
            // test is marked as failed but goes on.
            QVERIFY(quit.empty());
        });
        QTest::mouseClick(row.findChild<QAbstractButton*>(QStringLiteral("quitButton")), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("退出 Editor？"));
        QCOMPARE(message, QStringLiteral("将请求应用正常退出以释放内存。请先确认应用中没有未保存内容。"));
        QCOMPARE(cancelText, QStringLiteral("取消"));
        QCOMPARE(confirmText, QStringLiteral("退出应用"));
        QVERIFY(confirmingWhileOpen);
        QVERIFY(!row.isConfirmingQuit());
        QCOMPARE(int(quit.size()), calls);
        // front() is valid only when the callback was called, which the size check above has
        // settled.
        if (calls)
            QCOMPARE(quit.front(), QStringLiteral("Editor"));
    }

    // The list may drop a row while its alert is still open. The confirmed quit must still reach
    // the callback with the application's data, so neither may depend on the row being alive.
    void confirmingAfterTheRowWasDroppedStillQuits()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        std::vector<QString> quit;
        // The QPointer turns null when the lambda below deletes the row, which the test uses to
        // prove that the row is really gone.
        QPointer<MemoryAppRow> row = new MemoryAppRow(app(1, std::nullopt, std::nullopt),
                                                      [&](const MemoryApp& a) { quit.push_back(a.id); });
        layout->addWidget(row);
        page.show();
        // Deletes the row, and with it the button whose click is still being handled, before the
        // confirm button is pressed.
        answerNextAlert(QStringLiteral("confirmButton"), [&](QMessageBox&) { delete row.data(); });
        QTest::mouseClick(row->findChild<QAbstractButton*>(QStringLiteral("quitButton")), Qt::LeftButton);
        QVERIFY(!row);
        QCOMPARE(quit, std::vector<QString>{QStringLiteral("id")});
    }

    void activityMonitorButtonFallsBackToTheSystemMonitor()
    {
        // With an activity monitor installed the fallback would not be used, so the test has
        // nothing to check on such a machine.
        for (const auto& path : Workspace::activityMonitorPaths())
            if (platform::pathExists(path))
                QSKIP("this machine has an activity monitor");
        std::vector<QUrl> opened;
        std::vector<std::filesystem::path> started;
        // A copy of the hooks, taken before they are replaced, to be assigned back after the
        // click.
        const auto saved = Workspace::hooks();
        Workspace::hooks().openUrl = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        Workspace::hooks().startProgram = [&](const std::filesystem::path& program) {
            started.push_back(program);
            return true;
        };
        MemoryAppRow row(app(1, std::nullopt, std::nullopt), {});
        QTest::mouseClick(row.findChild<QAbstractButton*>(QStringLiteral("activityMonitorButton")),
                          Qt::LeftButton);
        // Restored before any check: a failed check returns at once and would leave global hooks
        // that refer to local vectors of this test.
        Workspace::hooks() = saved;
        QVERIFY(opened.empty());
        // Whatever this machine has installed: the system monitor when there is one, else nothing.
        const auto monitor = Workspace::installedSystemMonitor();
        QCOMPARE(started, monitor ? std::vector<std::filesystem::path>{*monitor}
                                  : std::vector<std::filesystem::path>{});
    }
};

// Generates main(); the .moc include that follows is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(MemoryAppRowTest)
#include "MemoryAppRowTest.moc"
