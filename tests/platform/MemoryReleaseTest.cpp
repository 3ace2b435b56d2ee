/*
 * Exercises the search for an executable helper through an ordered list of folders, and the list
 * of two folders that the program supplies for it. The lookup test is table driven: a row
 * describes a layout in letters, the test builds it in a fresh temporary directory and passes the
 * folders in the order a, b, c. The second test compares with the application directory, so it
 * needs the application object that the main macro at the end creates.
 */
#include "platform/MemoryRelease.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

class MemoryReleaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Folders a, b, c; the letters given hold a helper, upper case ones an executable helper.
    void helperLookup_data()
    {
        QTest::addColumn<QString>("helpers");
        QTest::addColumn<QString>("found"); // empty: none
        // Both a and b hold an executable helper here, so the result a shows that the order of the
        // list decides.
        QTest::newRow("beside the program first") << "AB"
                                                  << "a";
        QTest::newRow("installed folder") << "C"
                                          << "c";
        // The search has to pass a plain file without execute permission in a and a directory of
        // the helper's name in b before it reaches c.
        QTest::newRow("not executable is passed over") << "aC"
                                                       << "c";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("none executable") << "ab"
                                         << "";
    }
    void helperLookup()
    {
        QFETCH(QString, helpers);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        std::vector<fs::path> folders;
        for (const char* name : {"a", "b", "c"}) {
            folders.push_back(root / name);
            fs::create_directories(folders.back());
        }
        // The case of a letter sets only the mode: "aC" writes a's helper with 0644 and c's with
        // 0755. The folders must exist by now, because an ofstream creates no directories.
        for (const QChar letter : helpers) {
            const auto file =
                root / std::string(1, letter.toLower().toLatin1()) / platform::memoryReleaseHelperName;
            std::ofstream(file) << "#!/bin/false\n";
            ::chmod(file.c_str(), letter.isUpper() ? 0755 : 0644);
        }
        // A folder named like the helper is no helper.
        if (!helpers.contains(QLatin1Char('b'), Qt::CaseInsensitive))
            fs::create_directories(root / "b" / platform::memoryReleaseHelperName);

        const auto helper = platform::findMemoryReleaseHelper(folders);
        if (found.isEmpty()) {
            QVERIFY(!helper);
        } else {
            QVERIFY(helper);
            QCOMPARE(*helper, root / found.toStdString() / platform::memoryReleaseHelperName);
        }
    }

    void programFolderComesFirst()
    {
        const auto folders = platform::memoryReleaseHelperFolders();
        QCOMPARE(folders.size(), size_t(2));
        QCOMPARE(folders.front(), fs::path(QCoreApplication::applicationDirPath().toStdString()));
        QVERIFY(folders.back().is_absolute());
        QCOMPARE(folders.back().filename(), fs::path("brimlora"));
    }
};

QTEST_GUILESS_MAIN(MemoryReleaseTest)
#include "MemoryReleaseTest.moc"
