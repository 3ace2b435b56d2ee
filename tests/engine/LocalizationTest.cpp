/*
 * Checks translation and text formatting in the engine: the table of texts, the filling of
 * placeholders, the choice of language and the display of byte counts. One test reads the
 * program's own sources with a small scanner and looks up what it finds in the table, and another
 * runs that scanner on a short sample. The language in force is state shared by the whole process,
 * so init() puts it back to Chinese before each test body. Data functions run before init(), so
 * one that calls L::tr has to set the language itself.
 */
#include "engine/Localization.h"

#include "engine/TranslationTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class LocalizationTest : public QObject
{
    Q_OBJECT

    struct Literal
    {
        // Held with escapes resolved and adjacent pieces joined, so that it can be compared with a
        // table key directly.
        QString text;
        int line = 0;
        bool isKey = false;
    };

    // The string literals of a C++ source outside comments, adjacent ones joined as the compiler joins
    // them; a literal is a key when it is the first argument of L::tr.
    static std::vector<Literal> literals(const QString& source)
    {
        // Tried on the source up to the opening quote, with the closing $ tying the match to that
        // spot. The first argument of L::tr matches with or without QStringLiteral around it; a
        // later argument does not, because a comma then stands in between.
        static const QRegularExpression trCall(QStringLiteral("L::tr\\(\\s*(QStringLiteral\\(\\s*)?$"));
        std::vector<Literal> found;
        int line = 1;
        int lastEnd = -1; // where the previous literal ended, while only blanks followed it
        for (qsizetype i = 0; i < source.size(); ++i) {
            const QChar c = source[i];
            if (c == QLatin1Char('\n'))
                ++line;
            // Stops one short of the newline, so that the loop's ++i lands on it and the line is
            // counted. With no newline left, indexOf gives -1, i becomes -2 and the scan ends.
            // lastEnd is left alone, so literals with only a comment between them are still
            // joined.
            if (source.mid(i, 2) == QStringLiteral("//")) {
                i = source.indexOf(QLatin1Char('\n'), i) - 1;
                if (i < 0)
                    break;
                continue;
            }
            if (source.mid(i, 2) == QStringLiteral("/*")) {
                const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
                // The jump below passes over these newlines, so they are counted here; i then
                // rests on the closing slash.
                line += source.mid(i, end - i).count(QLatin1Char('\n'));
                i = end + 1;
                continue;
            }
            // A quote after a digit separates the digits of a number (1'000).
            if (c == QLatin1Char('\'') && i > 0 && source[i - 1].isLetterOrNumber())
                continue;
            // A character literal is passed over as a whole, otherwise a double quote inside one
            // would open a string. Stepping over the character after a backslash keeps an escaped
            // quote from ending the literal early.
            if (c == QLatin1Char('\'')) {
                for (++i; i < source.size() && source[i] != QLatin1Char('\''); ++i)
                    if (source[i] == QLatin1Char('\\'))
                        ++i;
                lastEnd = -1;
                continue;
            }
            if (c != QLatin1Char('"')) {
                // Code between two literals ends the run. Blanks and newlines leave it open, so
                // pieces on successive lines are joined.
                if (!c.isSpace())
                    lastEnd = -1;
                continue;
            }
            const qsizetype start = i;
            QString text;
            for (++i; i < source.size() && source[i] != QLatin1Char('"'); ++i) {
                if (source[i] == QLatin1Char('\\') && i + 1 < source.size()) {
                    const QChar escaped = source[++i];
                    // Only \n is turned into the character it names; any other escape yields the
                    // character after the backslash, which is enough for an escaped quote.
                    text += escaped == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : escaped;
                } else {
                    text += source[i];
                }
            }
            // lastEnd is set only after a literal was stored, so back() is valid here. The joined
            // text keeps the line and the isKey of its first piece.
            if (lastEnd >= 0) {
                found.back().text += text;
            } else {
                const bool isKey = trCall.match(source.left(start)).hasMatch();
                found.push_back({text, line, isKey});
            }
            // i is on the closing quote and the loop's ++i moves past it, so this quote cannot
            // open another literal.
            lastEnd = int(i);
        }
        return found;
    }

    // Lists placeholders in order of appearance, repeats included: "已处理 %d 项，%d 项失败，预计释放 %@。"
    // gives %d, %d, %@. Comparing two such lists checks kind, number and order at once.
    static QStringList placeholders(const QString& text)
    {
        QStringList found;
        static const QRegularExpression pattern(QStringLiteral("%[@d]"));
        for (auto it = pattern.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        return found;
    }

private slots:
    void init() { L::setCurrent(AppLanguage::chinese); }

    void tableHasDistinctKeysWithMatchingPlaceholders()
    {
        const auto pairs = L::detail::translationPairs();
        QSet<QString> keys;
        for (const auto& pair : pairs) {
            const QString key = QString::fromUtf8(pair.key);
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
            // Order matters because arguments are filled in by position: a translation that
            // swapped %@ and %d would be handed the wrong ones.
            QCOMPARE(placeholders(QString::fromUtf8(pair.english)), placeholders(key));
        }
    }

    // A text the sources ask for that the table lacks would show untranslated, in Chinese, to an English
    // reader: every key passed to L::tr and every Chinese text anywhere in src/ (the module tables keep
    // theirs as plain literals) must be in the table.
    void everyTextTheSourcesUseIsInTheTable()
    {
        QSet<QString> keys;
        for (const auto& pair : L::detail::translationPairs())
            keys.insert(QString::fromUtf8(pair.key));
        // The language menu names each language in its own words.
        const QSet<QString> untranslated{QStringLiteral("中文")};

        // Guards against an empty pass: with a wrong source folder the loop would not run and
        // nothing would be reported missing.
        int files = 0;
        QStringList missing;
        QDirIterator it(QStringLiteral(BRIMLORA_SOURCE_DIR "/src"),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("/TranslationTable.cpp")))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            for (const Literal& literal : literals(QString::fromUtf8(file.readAll()))) {
                // The ranges cover CJK punctuation, the common ideographs and the full-width
                // forms, so a lone "，" or "、" counts as Chinese too.
                const bool chinese = literal.text.contains(QRegularExpression(
                    QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]")));
                // The whole joined text is looked up, not just its Chinese part. A key without any
                // Chinese is still required to be in the table. Misses are collected with path and
                // line, so one run lists them all.
                if ((literal.isKey || chinese) && !keys.contains(literal.text) &&
                    !untranslated.contains(literal.text))
                    missing << QStringLiteral("%1:%2 \"%3\"").arg(path).arg(literal.line).arg(literal.text);
            }
        }
        QVERIFY2(files > 0, BRIMLORA_SOURCE_DIR);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // What the scan finds: a key given to L::tr in the source, and a literal that is not one.
    void sourceScanFindsKeysAndJoinedLiterals()
    {
        // The sample also holds quotes that must not start a literal: one in a comment, one as a
        // character, and the digit separator in 1'000.
        const auto found = literals(QStringLiteral("L::tr(QStringLiteral(\"a %@\"), {x});\n"
                                                   "// \"in a comment\"\n"
                                                   "L::tr(\"joined \"\n      \"text\");\n"
                                                   "call(\"plain \\\"quoted\\\"\", 'x', '\"', 1'000);\n"));
        QCOMPARE(int(found.size()), 3);
        QCOMPARE(found[0].text, QStringLiteral("a %@"));
        QVERIFY(found[0].isKey);
        QCOMPARE(found[1].text, QStringLiteral("joined text"));
        QVERIFY(found[1].isKey);
        QCOMPARE(found[1].line, 3);
        QCOMPARE(found[2].text, QStringLiteral("plain \"quoted\""));
        QVERIFY(!found[2].isKey);
    }

    // A singular form is required exactly where the key holds a %d; elsewhere it must be null.
    void everyCountHasASingularForm()
    {
        for (const auto& pair : L::detail::translationPairs()) {
            const QString key = QString::fromUtf8(pair.key);
            if (!key.contains(QStringLiteral("%d"))) {
                QVERIFY2(!pair.singular, pair.key);
                continue;
            }
            QVERIFY2(pair.singular, pair.key);
            const QString singular = QString::fromUtf8(pair.singular);
            QCOMPARE(placeholders(singular), placeholders(key));
            // singularCount is a zero-based index among the %d placeholders alone. A key with %d,
            // %d and %@ therefore allows 0 or 1, but not 2.
            QVERIFY2(pair.singularCount >= 0 && pair.singularCount < placeholders(key).count("%d"), pair.key);
        }
    }

    // The texts are translated while the rows are built, so the language is switched here; init()
    // has no effect on the finished strings.
    void singularEnglish_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        L::setCurrent(AppLanguage::english);

        QTest::newRow("one minute") << L::tr("%d 分钟前", {1}) << "1 minute ago";
        QTest::newRow("two minutes") << L::tr("%d 分钟前", {2}) << "2 minutes ago";
        QTest::newRow("one hour") << L::tr("%d 小时前", {1}) << "1 hour ago";
        QTest::newRow("one day") << L::tr("%d 天前", {int64_t(1)}) << "1 day ago";
        QTest::newRow("no items") << L::tr("%d 项", {0}) << "0 items";
        QTest::newRow("one item") << L::tr("%d 项", {1}) << "1 item";
        QTest::newRow("eleven items") << L::tr("%d 项", {11}) << "11 items";
        QTest::newRow("minus one") << L::tr("%d 项", {-1}) << "-1 items";
        QTest::newRow("after a text") << L::tr("%@ %d 项", {"Safe", 1}) << "Safe 1 item";
        // The argument is text, so it fills the %d but does not select the singular, unlike the
        // integer 1.
        QTest::newRow("a text that reads 1 is no count") << L::tr("%d 项", {"1"}) << "1 items";
        QTest::newRow("first count decides")
            << L::tr("已处理 %d 项，%d 项失败，预计释放 %@。", {1, 4, "5 KB"})
            << "Processed 1 item, 4 failed, estimated 5 KB freed.";
        QTest::newRow("first count not one")
            << L::tr("已处理 %d 项，%d 项失败，预计释放 %@。", {4, 1, "5 KB"})
            << "Processed 4 items, 1 failed, estimated 5 KB freed.";
        QTest::newRow("second count decides") << L::tr("%d/%d 个路径", {0, 1}) << "0/1 path";
        QTest::newRow("second count not one") << L::tr("%d/%d 个路径", {1, 3}) << "1/3 paths";
        // The second count decides for this key. It is absent, so the plural is used although the
        // first count is 1, and its placeholder stays visible.
        QTest::newRow("missing count") << L::tr("%d/%d 个路径", {1}) << "1/%d paths";
        QTest::newRow("without arguments the plural stays") << L::tr("%d 项") << "%d items";
        // Applies to the row below only, as the rows above already hold their English results.
        L::setCurrent(AppLanguage::chinese);
        QTest::newRow("chinese has one form") << L::tr("%d 分钟前", {1}) << "1 分钟前";
    }

    void singularEnglish()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void translation_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chinese is the key") << 0 << "智能扫描"
                                            << "智能扫描";
        QTest::newRow("english") << 1 << "智能扫描"
                                 << "Smart Scan";
        // A text the table lacks comes back unchanged, also in English.
        QTest::newRow("missing key stays") << 1 << "不存在的文字"
                                           << "不存在的文字";
        QTest::newRow("comma gets its space") << 1 << "，"
                                              << ", ";
        QTest::newRow("enumeration comma") << 1 << "、"
                                           << ", ";
        QTest::newRow("unscanned module") << 1 << "尚未扫描此模块"
                                          << "This module has not been scanned yet";
    }

    void translation()
    {
        QFETCH(int, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Replaces the Chinese set by init() for the rows marked 1.
        L::setCurrent(language ? AppLanguage::english : AppLanguage::chinese);
        QCOMPARE(L::tr(key), expected);
    }

    void formatting_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits without grouping") << L::format("%d 项", {1234}) << "1234 项";
        QTest::newRow("text and integer") << L::format("%@ / %d", {"a", 7}) << "a / 7";
        // Inserted text must not be scanned again, otherwise the %@ brought in by the first
        // argument would swallow "b".
        QTest::newRow("argument holding placeholders")
            << L::format("%@ and %@", {"%@%d", "b"}) << "%@%d and b";
        QTest::newRow("missing argument stays visible") << L::format("%@ and %@", {"a"}) << "a and %@";
        QTest::newRow("surplus argument ignored") << L::format("%d", {1, 2}) << "1";
        QTest::newRow("lone percent") << L::format("100% %d", {5}) << "100% 5";
        QTest::newRow("negative integer") << L::format("%d", {-3}) << "-3";
    }

    void formatting()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void chineseStillFillsPlaceholders()
    {
        QCOMPARE(L::tr("%d 个文件", {3}), QStringLiteral("3 个文件"));
        L::setCurrent(AppLanguage::english);
        QCOMPARE(L::tr("%d 个文件", {3}), QStringLiteral("3 files"));
    }

    // A stored value counts only if it is exactly "zh" or "en"; otherwise the preferred languages
    // decide, and English is used when they are empty. In the rows with an unaccepted stored value
    // such as "EN", the preferred language points the other way, so accepting it would change the
    // result.
    void initialLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<int>("expected");
        QTest::newRow("stored zh") << QVariant("zh") << QStringList{"en-US"} << 0;
        QTest::newRow("stored en") << QVariant("en") << QStringList{"zh-Hans"} << 1;
        QTest::newRow("capitals not accepted") << QVariant("EN") << QStringList{"zh-Hans"} << 0;
        QTest::newRow("region not accepted") << QVariant("en-US") << QStringList{"zh-Hans"} << 0;
        QTest::newRow("empty not accepted") << QVariant("") << QStringList{"zh-CN"} << 0;
        QTest::newRow("not text") << QVariant(1) << QStringList{"en"} << 1;
        QTest::newRow("nothing stored, ZH-Hant-TW") << QVariant() << QStringList{"ZH-Hant-TW"} << 0;
        QTest::newRow("nothing stored, en-CN") << QVariant() << QStringList{"en-CN"} << 1;
        QTest::newRow("no preferred languages") << QVariant() << QStringList{} << 1;
    }

    void initialLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, preferred);
        QFETCH(int, expected);
        QCOMPARE(int(LanguageManager::initialLanguage(stored, preferred)), expected);
    }

    void assignmentPersistsEveryTimeAndAnnouncesAChange()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings settings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora"));
        auto& manager = LanguageManager::shared();
        // Gives the manager a known starting value before the spy listens, so that the switch to
        // English is a real change and is the first one counted.
        manager.setLanguage(AppLanguage::chinese);
        QSignalSpy spy(&manager, &LanguageManager::languageChanged);
        manager.setLanguage(AppLanguage::english);
        QCOMPARE(L::tr("退出"), QStringLiteral("Quit"));
        // With the key gone, it can only reappear if the repeated assignment writes it again.
        settings.remove(QLatin1String(LanguageManager::settingsKey));
        manager.setLanguage(AppLanguage::english); // the same value is still written, not announced
        // Brings this settings object up to date with what the manager wrote through its own.
        settings.sync();
        QCOMPARE(settings.value(QLatin1String(LanguageManager::settingsKey)).toString(),
                 QStringLiteral("en"));
        QCOMPARE(spy.count(), 1);
        manager.setLanguage(AppLanguage::chinese);
        QCOMPARE(L::tr("退出"), QStringLiteral("退出"));
        QCOMPARE(spy.count(), 2);
    }

    // Units are decimal. Kilobytes show no decimals, megabytes at most one and gigabytes at most
    // two.
    void bytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0 KB";
        // Plain rounding would give 0 KB, but a size above zero must not read as empty.
        QTest::newRow("a few hundred bytes") << qint64(345) << "1 KB";
        QTest::newRow("kilobytes") << qint64(12'345) << "12 KB";
        QTest::newRow("megabytes one digit") << qint64(1'550'000) << "1.6 MB";
        QTest::newRow("trailing zero dropped") << qint64(2'000'000) << "2 MB";
        QTest::newRow("gigabytes two digits") << qint64(3'456'000'000) << "3.46 GB";
        QTest::newRow("terabytes") << qint64(1'500'000'000'000) << "1.5 TB";
        QTest::newRow("rounds up into the next unit") << qint64(999'999) << "1 MB";
        // 999.96 MB rounds to 1000.0 at one decimal, so the unit is raised after rounding.
        QTest::newRow("megabytes rounding up to a gigabyte") << qint64(999'960'000) << "1 GB";
        QTest::newRow("just below the rounding") << qint64(999'400) << "999 KB";
        // No larger unit follows, so the number grows and is grouped in thousands.
        QTest::newRow("thousands of terabytes") << qint64(4'000'000'000'000'000) << "4,000 TB";
    }

    void bytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        // Fixes the decimal point and the grouping comma, which would otherwise follow the locale
        // of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(formattedBytes(bytes), expected);
    }
};

// Provides a main() without a GUI. The .moc include that follows is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(LocalizationTest)
#include "LocalizationTest.moc"
