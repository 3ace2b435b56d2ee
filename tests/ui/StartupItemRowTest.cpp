/*
 * These tests build single rows for a sample launch agent and check the texts, icon and buttons
 * they show, and how a change is confirmed. The change button opens a message box, and the row's
 * callback receives the wanted state once the box is confirmed. Since the click does not return
 * until the box has been answered, the answer is arranged before the click. Expected texts are
 * Chinese unless a data row asks for English.
 */
#include "ui/components/StartupItemRow.h"

#include "engine/Localization.h"
#include "support/AlertDriver.h"
#include "support/RowFixtures.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/TagLabel.h"
#include "ui/components/Workspace.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// The values are given by position, so they must stay in the order of StartupItem's fields. The
// three parameters are what the tests vary; without an app path the row has no application to take
// a picture from.
StartupItem agent(bool enabled, bool atLogin, std::optional<std::filesystem::path> app = std::nullopt)
{
    return {QStringLiteral("/home/u/Library/LaunchAgents/org.example.sync.plist"),
            QStringLiteral("Sync"),
            QStringLiteral("org.example.sync"),
            QString(),
            "/home/u/Library/LaunchAgents/org.example.sync.plist",
            std::move(app),
            std::nullopt,
            enabled,
            atLogin,
            "/home/u/Library/LaunchAgents"};
}

// The tag must exist under this name, as the search result is used without a check.
QString tagText(const QWidget& row, const char* name)
{
    return row.findChild<TagLabel*>(QString::fromLatin1(name))->text();
}
} // namespace

class StartupItemRowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row too, so the English case of changeNeedsConfirmation does not
    // affect what follows.
    void init() { L::setCurrent(AppLanguage::chinese); }

    // The button names the opposite of the current state: an enabled item offers to disable, a
    // disabled one to restore. The two rows flip both flags together, which covers each value of
    // each flag once.
    void showsStateKindAndButton_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("atLogin");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::newRow("enabled, at login") << true << true << "已启用"
                                           << "登录启动"
                                           << "禁用";
        QTest::newRow("disabled, background") << false << false << "已禁用"
                                              << "后台代理"
                                              << "恢复";
    }
    void showsStateKindAndButton()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, atLogin);
        QFETCH(QString, status);
        QFETCH(QString, kind);
        QFETCH(QString, button);
        StartupItemRow row(agent(enabled, atLogin), false, {});
        QCOMPARE(tagText(row, "statusTag"), status);
        QCOMPARE(tagText(row, "kindTag"), kind);
        QCOMPARE(row.findChild<QPushButton*>(QStringLiteral("changeButton"))->text(), button);
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("itemLabel"))->text(),
                 QStringLiteral("org.example.sync"));
        QCOMPARE(row.findChild<ElidedLabel*>(QStringLiteral("plistPath"))->text(),
                 QStringLiteral("/home/u/Library/LaunchAgents/org.example.sync.plist"));
    }

    // A background with some alpha marks the tinted symbol tile. An application's picture is shown
    // on a fully transparent one, so no colour surrounds the icon.
    void iconIsThePowerTileWithoutAnApplication()
    {
        StartupItemRow plain(agent(true, true), false, {});
        auto* tile = plain.findChild<IconTile*>(QStringLiteral("appIcon"));
        QCOMPARE(tile->symbol(), QStringLiteral("power"));
        QVERIFY(tile->background().alpha() > 0);

        StartupItemRow withApp(agent(true, true, std::filesystem::path("/Applications/Sync.app")), false, {});
        tile = withApp.findChild<IconTile*>(QStringLiteral("appIcon"));
        QVERIFY(tile->showsPicture());
        QCOMPARE(tile->background().alpha(), 0);
    }

    // The second constructor argument marks the row as busy. The change button must then be
    // disabled and ignore clicks, while the folder can still be opened.
    void whileWorkingOnlyTheRevealButtonWorks()
    {
        // Records the URLs the row asks to open, so the test can inspect them afterwards.
        RecordedWorkspace workspace;
        const std::vector<QUrl>& opened = workspace.opened;
        // The callback fails the test if it is reached at all.
        StartupItemRow row(agent(true, true), true,
                           [](const StartupItem&, bool) { QFAIL("no change while busy"); });
        auto* change = row.findChild<QPushButton*>(QStringLiteral("changeButton"));
        QVERIFY(!change->isEnabled());
        QTest::mouseClick(change, Qt::LeftButton);
        QTest::mouseClick(row.findChild<QAbstractButton*>(QStringLiteral("revealButton")), Qt::LeftButton);
        // Exactly one URL after two clicks: the disabled button opened nothing, and the reveal
        // button opened the folder that holds the plist, not the plist itself.
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.front().toLocalFile(), QStringLiteral("/home/u/Library/LaunchAgents"));
    }

    // The language column is 0 for Chinese and 1 for English. The calls column is how often the
    // callback must run: 0 after cancelling, 1 after confirming.
    void changeNeedsConfirmation_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<int>("calls");
        QTest::newRow("disable, cancelled") << true << 0 << "cancelButton"
                                            << "禁用 Sync？"
                                            << "禁用启动项" << true << 0;
        QTest::newRow("disable") << true << 0 << "confirmButton"
                                 << "禁用 Sync？"
                                 << "禁用启动项" << true << 1;
        QTest::newRow("restore") << false << 0 << "confirmButton"
                                 << "恢复 Sync？"
                                 << "恢复启动项" << false << 1;
        QTest::newRow("restore, English") << false << 1 << "confirmButton"
                                          << "Restore Sync?"
                                          << "Restore Startup Item" << false << 1;
    }
    void changeNeedsConfirmation()
    {
        QFETCH(bool, enabled);
        QFETCH(int, language);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(bool, destructive);
        QFETCH(int, calls);
        L::setCurrent(language ? AppLanguage::english : AppLanguage::chinese);
        // Keeps each value handed to the callback, so a missing or doubled call shows up in the
        // size.
        std::vector<bool> wanted;
        StartupItemRow row(agent(enabled, true), false, [&](const StartupItem& item, bool value) {
            QCOMPARE(item.name, QStringLiteral("Sync"));
            wanted.push_back(value);
        });
        row.show();
        QString shownTitle, shownAction;
        QMessageBox::ButtonRole role = QMessageBox::InvalidRole;
        QStringList order;
        // Must come before the click, which returns with the box already answered. The lambda
        // looks at the box while it is still open and copies what is needed, since the box is not
        // available to the checks after the click.
        answerNextAlert(answer, [&](QMessageBox& box) {
            shownTitle = box.text();
            auto* confirm = box.findChild<QAbstractButton*>(QStringLiteral("confirmButton"));
            auto* cancel = box.findChild<QAbstractButton*>(QStringLiteral("cancelButton"));
            shownAction = confirm->text();
            role = box.buttonRole(confirm);
            // Global positions are compared so that the check holds whatever widget the buttons
            // are laid out in: cancel stands to the left of confirm.
            QVERIFY(cancel->mapToGlobal(QPoint()).x() < confirm->mapToGlobal(QPoint()).x());
            // The flag is true while the question is open and must be false again after either
            // answer, as checked below.
            QVERIFY(row.isConfirmingChange());
        });
        QTest::mouseClick(row.findChild<QPushButton*>(QStringLiteral("changeButton")), Qt::LeftButton);
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownAction, action);
        // Disabling must have the destructive role; for restoring, any other role passes.
        QCOMPARE(role == QMessageBox::DestructiveRole, destructive);
        QVERIFY(!row.isConfirmingChange());
        QCOMPARE(int(wanted.size()), calls);
        // After a cancel the list is empty and has no front. Otherwise the value is the state
        // wanted: disabling an enabled item hands over false.
        if (calls)
            QCOMPARE(wanted.front(), !enabled);
    }

    // The panel may drop the row while its question is open. The confirmed change must still reach
    // the callback, so what the callback needs has to outlive the row.
    void aRowDroppedWhileAskingStillHandsOverTheItem()
    {
        QWidget panel;
        auto* layout = new QVBoxLayout(&panel);
        std::vector<bool> wanted;
        // QPointer becomes null when the row is deleted, which lets the test see the deletion; a
        // raw pointer would dangle. The panel owns the row once it is in the layout.
        QPointer<StartupItemRow> row = new StartupItemRow(
            agent(true, true), false, [&](const StartupItem&, bool value) { wanted.push_back(value); });
        layout->addWidget(row);
        panel.show();
        // Deletes the row from inside its own click handling, before the confirm button is
        // pressed.
        answerNextAlert(QStringLiteral("confirmButton"), [&](QMessageBox&) { delete row.data(); });
        QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("changeButton")), Qt::LeftButton);
        QVERIFY(!row);
        // Exactly one call, with false because the item was enabled.
        QCOMPARE(wanted, std::vector<bool>{false});
    }
};

QTEST_MAIN(StartupItemRowTest)
#include "StartupItemRowTest.moc"
