#include "ui/main_window/ContentView.h"

#include "engine/Localization.h"

#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QtTest>

class ContentViewTest : public QObject
{
    Q_OBJECT

    static QString shownTitle(const ContentView& view)
    {
        auto* label = view.findChild<QLabel*>(QStringLiteral("moduleTitle"));
        return label ? label->text() : QString();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { LanguageManager::shared().setLanguage(AppLanguage::chinese); }

    void startsOnTheSmartScanPage()
    {
        ContentView view(LanguageManager::shared());
        view.show();
        QCOMPARE(view.selectedModule(), CleanerModule::smartScan);
        QCOMPARE(view.selectedFilter(), CleanupFilter::all);
        QCOMPARE(shownTitle(view), QStringLiteral("智能扫描"));
    }

    void languageChangeRebuildsThePageAndKeepsTheSelection()
    {
        auto& language = LanguageManager::shared();
        ContentView view(language);
        view.show();
        view.setSelectedModule(CleanerModule::trash);
        QPointer<QWidget> before = view.page();
        QCOMPARE(shownTitle(view), QStringLiteral("废纸篓"));

        // The manager announces every assignment; the same language rebuilds nothing.
        language.setLanguage(AppLanguage::chinese);
        QCOMPARE(view.page(), before.data());

        language.setLanguage(AppLanguage::english);
        QVERIFY(!before);
        QCOMPARE(view.selectedModule(), CleanerModule::trash);
        QCOMPARE(shownTitle(view), QStringLiteral("Trash"));
    }
};

QTEST_MAIN(ContentViewTest)
#include "ContentViewTest.moc"
