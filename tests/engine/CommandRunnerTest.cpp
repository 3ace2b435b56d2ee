/*
 * Checks how commandOutput and commandResult turn one external command into text. The first yields
 * a value only when the tool starts, exits with 0 and prints valid UTF-8, and it leaves the error
 * stream out; the second reports status, merged output and launch error in these cases too. Some
 * tests start real tools, while others put a FakeProcessRunner behind platform::services() through
 * a ScopedServices object, which has to exist before the command under test is called.
 */
#include "engine/CommandRunner.h"

#include "engine/Localization.h"
#include "support/FakeProcessRunner.h"

#include <QtTest>

using namespace CleanerService;

namespace {
const std::string sh = "/bin/sh";
}

class CommandRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void missingTool()
    {
        QVERIFY(!commandOutput("/nonexistent/tool", {}));
        const CommandResult result = commandResult("/nonexistent/tool", {"x"});
        // A tool that never started has no exit code, and -1 lies outside the 0 to 255 that a
        // process can exit with.
        QCOMPARE(result.status, -1);
        QVERIFY(result.output.isEmpty());
        // The reason is worded in the user's language, not the C library's.
        QCOMPARE(result.launchError, L::tr("项目已不存在"));
        QCOMPARE(result.combinedOutput(), result.launchError);
    }

    void nonZeroExitAfterPrinting()
    {
        // The doubled backslash leaves \n for the shell's printf to interpret. The text arrives,
        // yet exit code 1 alone is enough for commandOutput to give nothing, while commandResult
        // keeps both the text and the code.
        QVERIFY(!commandOutput(sh, {"-c", "printf 'failed\\n'; exit 1"}));
        const CommandResult result = commandResult(sh, {"-c", "printf 'failed\\n'; exit 1"});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.output, QStringLiteral("failed\n"));
        QVERIFY(result.launchError.isEmpty());
    }

    void bothStreams()
    {
        // One shell writes to the streams in turn, so the merged text must read "out1 err out2" in
        // the order of writing. Collecting the streams separately and joining them afterwards
        // would move "err" to one end.
        const std::vector<std::string> script{"-c", "printf 'out1 '; printf 'err ' >&2; printf 'out2\\n'"};
        QCOMPARE(commandOutput(sh, script), std::optional<QString>(QStringLiteral("out1 out2\n")));
        const CommandResult result = commandResult(sh, script);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, QStringLiteral("out1 err out2\n"));
    }

    void outputOverSixtyFourKibibytes()
    {
        // More than a pipe commonly buffers: a runner that waited for the exit before reading
        // would hang, because the tool blocks on its full pipe. Zero bytes are valid UTF-8 and
        // decode to one character each, so the length in characters equals the length in bytes.
        const auto output = commandOutput("/usr/bin/head", {"-c", "200000", "/dev/zero"});
        QVERIFY(output);
        QCOMPARE(output->size(), 200000);
        QCOMPARE(commandResult("/usr/bin/head", {"-c", "200000", "/dev/zero"}).output.size(), 200000);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii with trailing line break") << QByteArray("ok\n") << true;
        QTest::newRow("chinese") << QByteArray("内存\n") << true;
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfx") << true;
        QTest::newRow("lone 0xff") << QByteArray("ok\xff") << false;
        // The first two of the three bytes that encode 内, so the decoder has to notice a sequence
        // still open when the input ends.
        QTest::newRow("truncated sequence at the end") << QByteArray("ok\xe5\x86") << false;
        // Two bytes that would spell "/", which UTF-8 allows only as the single byte 0x2f.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        // Would decode to U+D800, half of a UTF-16 pair and no character of its own.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        FakeProcessRunner fake;
        // Every row exits with 0, so a missing result can only come from the decoding.
        fake.answer("/bin/tool", {}, 0, bytes.toStdString());
        platform::Services replacement = platform::services();
        replacement.runProcess = fake.function();
        // Declared after the fake and therefore destroyed before it, so the replacement is not in
        // force longer than the runner behind it.
        platform::ScopedServices scope(replacement);

        const auto output = commandOutput("/bin/tool", {});
        const CommandResult result = commandResult("/bin/tool", {});
        QCOMPARE(result.status, 0);
        if (valid) {
            QVERIFY(output);
            // Encoding back to UTF-8 must restore the exact bytes, which shows that neither the
            // trailing line break nor the byte order mark was dropped.
            QCOMPARE(output->toUtf8(), bytes);
            QCOMPARE(result.output.toUtf8(), bytes);
        } else {
            // Undecodable output fails commandOutput as a whole; commandResult still reports
            // status 0 but with empty text, not with replacement characters.
            QVERIFY(!output);
            QVERIFY(result.output.isEmpty());
        }
    }

    void invalidUtf8FromARealTool()
    {
        // The shell's printf turns the octal escape into the byte 0xff. With exit code 3 below,
        // the status must survive although the text is discarded.
        QVERIFY(!commandOutput(sh, {"-c", "printf 'a\\377'"}));
        const CommandResult result = commandResult(sh, {"-c", "printf 'a\\377'; exit 3"});
        QCOMPARE(result.status, 3);
        QVERIFY(result.output.isEmpty());
    }

    void errorStreamChoice()
    {
        FakeProcessRunner fake;
        platform::Services replacement = platform::services();
        replacement.runProcess = fake.function();
        platform::ScopedServices scope(replacement);
        // Both results are ignored, as only the requests recorded by the fake matter here.
        commandOutput("/usr/bin/vm_stat", {});
        commandResult("/bin/launchctl", {"bootout", "gui/501"});
        const auto calls = fake.calls();
        // A failed QCOMPARE leaves the test function, so the indexing below is reached only with
        // two recorded calls.
        QCOMPARE(calls.size(), size_t(2));
        QCOMPARE(calls[0].errors, platform::ErrorStream::discard);
        QCOMPARE(calls[1].errors, platform::ErrorStream::mergeWithOutput);
        QCOMPARE(calls[1].arguments, (std::vector<std::string>{"bootout", "gui/501"}));
    }

    void combinedOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("launchError");
        QTest::addColumn<QString>("combined");
        QTest::newRow("output only") << "a"
                                     << ""
                                     << "a";
        QTest::newRow("error only") << ""
                                    << "e"
                                    << "e";
        QTest::newRow("both") << "a"
                              << "e"
                              << "a\ne";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
        // The line break is added between the parts even if the output already ends in one: " a\n"
        // and "e " give two breaks in a row.
        QTest::newRow("not trimmed") << " a\n"
                                     << "e "
                                     << " a\n\ne ";
    }
    void combinedOutput()
    {
        QFETCH(QString, output);
        QFETCH(QString, launchError);
        QFETCH(QString, combined);
        // The outer parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE((CommandResult{0, output, launchError}.combinedOutput()), combined);
    }
};

QTEST_GUILESS_MAIN(CommandRunnerTest)
#include "CommandRunnerTest.moc"
