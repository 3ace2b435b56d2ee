/*
 * These tests replace the hook that opens URLs with one that records each request and answers from
 * a prepared list, so nothing is really opened. Comparing the record with the published links
 * shows which were tried, in what order, and where the attempt stopped.
 */
#include "ui/main_window/SystemSettings.h"

#include "ui/components/Workspace.h"

#include <QtTest>

// The hand-off tries each link once, in order, and opens the settings application only when no link
// opened.
class SystemSettingsTest : public QObject
{
    Q_OBJECT

    Workspace::Hooks saved;
    // Everything the code under test asked to open, in order; its size also picks the next
    // prepared answer.
    std::vector<QUrl> asked;

    // The desktop opens the URLs at these positions of what it is asked for.
    void answer(std::vector<bool> opens)
    {
        // The list is captured by value because the hook runs after this function has returned.
        // Requests past its end are refused, so an empty list refuses everything.
        Workspace::hooks().openUrl = [this, opens](const QUrl& url) {
            asked.push_back(url);
            const size_t index = asked.size() - 1;
            return index < opens.size() && opens[index];
        };
    }

private slots:
    void init()
    {
        // The hooks are shared state, so the real ones are kept here and put back in cleanup, even
        // after a failed check.
        saved = Workspace::hooks();
        asked.clear();
    }
    void cleanup() { Workspace::hooks() = saved; }

    void triesTheLinksThenTheApplication_data()
    {
        QTest::addColumn<bool>("fullDiskAccess");
        QTest::addColumn<std::vector<bool>>("opens");
        QTest::addColumn<int>("tried");
        QTest::addColumn<bool>("applicationAsked");
        for (bool fullDiskAccess : {true, false}) {
            const char* pane = fullDiskAccess ? "full disk access" : "login items";
            QTest::addRow("%s: first opens", pane) << fullDiskAccess << std::vector<bool>{true} << 1 << false;
            QTest::addRow("%s: second opens", pane)
                << fullDiskAccess << std::vector<bool>{false, true} << 2 << false;
            // Two links are refused and the application comes third, which makes 3 requests.
            QTest::addRow("%s: none opens", pane) << fullDiskAccess << std::vector<bool>{} << 3 << true;
        }
    }

    void triesTheLinksThenTheApplication()
    {
        QFETCH(bool, fullDiskAccess);
        QFETCH(std::vector<bool>, opens);
        QFETCH(int, tried);
        QFETCH(bool, applicationAsked);
        answer(opens);
        const auto& links =
            fullDiskAccess ? SystemSettings::fullDiskAccessLinks() : SystemSettings::loginItemsLinks();
        if (fullDiskAccess)
            SystemSettings::openFullDiskAccess();
        else
            SystemSettings::openLoginItems();

        QCOMPARE(int(asked.size()), tried);
        // Caps the comparison at the two links; a third request is the application and has no
        // entry in the list.
        for (int i = 0; i < std::min(tried, 2); ++i)
            QCOMPARE(asked[size_t(i)].toString(), links[size_t(i)]);
        // Compared as a bool to check both directions: the application comes last when no link
        // opened, and the last request is a link otherwise.
        QCOMPARE(asked.back() == Workspace::fileUrl("/System/Applications/System Settings.app"),
                 applicationAsked);
    }

    void theLinksAreTheSystemsOwn()
    {
        QCOMPARE(SystemSettings::fullDiskAccessLinks().front(),
                 QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
        QCOMPARE(SystemSettings::loginItemsLinks().back(),
                 QStringLiteral("x-apple.systempreferences:com.apple.preferences.users?LoginItems"));
    }
};


QTEST_GUILESS_MAIN(SystemSettingsTest)
#include "SystemSettingsTest.moc"
