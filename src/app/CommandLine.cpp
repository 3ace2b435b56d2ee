#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// The options QGuiApplication and QApplication take from the command line themselves, with and without a
// value; the parser knows them so that it does not call them unknown.
constexpr const char* qtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                              "platformtheme",   "plugin",
                                              "qwindowgeometry", "qwindowicon",
                                              "qwindowtitle",    "session",
                                              "display",         "name",
                                              "geometry",        "title",
                                              "style",           "stylesheet",
                                              "qmljsdebugger",   "dialogs"};
constexpr const char* qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

namespace CommandLine {

std::optional<int> handle(int argc, char** argv)
{
    // Parsed before the QApplication exists, so that --help works without a display.
    QCoreApplication parsing(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brimlora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Finds caches, logs, large files and leftovers in your home folder and cleans them up."));
    // Qt's own options are written with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText() + QStringLiteral("\n\n") + parser.helpText());
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("Brimlora %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

} // namespace CommandLine
