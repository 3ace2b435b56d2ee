/*
 * Turns the property lists in the user's LaunchAgents folder and its ".disabled" sibling into one
 * ordered list of startup items. Control runs from startupItems through launchAgentItems to
 * launchAgentItem, once for each file; there the command or arguments lead to an application
 * bundle, which supplies the name and identifier when it has them. Nothing here is written or kept
 * between calls: the folders are listed and the files read anew each time.
 */
#include "engine/LaunchAgents.h"

#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/ApplicationBundle.h"
#include "platform/DirectoryWalker.h"
#include "platform/PropertyList.h"
#include "platform/RealPaths.h"
#include "platform/Services.h"

#include <QCollator>
#include <algorithm>
#include <system_error>

namespace CleanerService {
namespace {

// fromStdString decodes UTF-8, and bytes that are not valid UTF-8 are replaced. The result suits
// showing and comparing, not turning back into a path.
QString displayText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.native());
}

// Extension without its dot, letter case kept: "Sync.app" gives "app". A name that is only a dot
// and a word, such as ".plist", has no extension and gives an empty text.
std::string extensionOf(const std::filesystem::path& path)
{
    const std::string extension = path.extension().native();
    return extension.empty() ? std::string() : extension.substr(1);
}

// A command or argument taken as a file path; a relative one is relative to the current folder.
std::filesystem::path filePath(const QString& text)
{
    const std::filesystem::path path(text.toStdString());
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    // A failed conversion leaves the path as written instead of throwing. "~" is not expanded in
    // either case.
    return error ? path : absolute;
}

// A missing key yields an invalid QVariant, so it ends as nothing just like a value of another
// type. The type is tested first because toString() would turn a number such as 5 into "5".
std::optional<QString> textValue(const QVariantMap& dictionary, const char* key)
{
    const QVariant value = dictionary.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// One element that is not text discards the whole list, so callers never see arguments with gaps.
// An empty array gives an empty list rather than nothing, which is why callers test isEmpty()
// before first().
std::optional<QStringList> textListValue(const QVariantMap& dictionary, const char* key)
{
    const QVariant value = dictionary.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

} // namespace

std::vector<StartupItem> startupItems()
{
    const std::filesystem::path library = platform::services().homeDirectory() / "Library";
    std::vector<StartupItem> items = launchAgentItems(library / "LaunchAgents", true);
    std::vector<StartupItem> disabled = launchAgentItems(library / "LaunchAgents.disabled", false);
    items.insert(items.end(), std::make_move_iterator(disabled.begin()),
                 std::make_move_iterator(disabled.end()));
    // Resolved once here, as the listing did: a restore moves into this real folder and follows no link.
    const std::filesystem::path agents = platform::resolvedHome() / "Library" / "LaunchAgents";
    // When the folder cannot be resolved, for instance because it does not exist yet, the
    // unresolved path is kept, so every item, switched on or off, has a destination.
    const std::filesystem::path enabledFolder = platform::resolvedFolder(agents).value_or(agents);
    for (auto& item : items)
        item.enabledFolder = enabledFolder;

    // The system's locale, not the interface language, orders the names.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Enabled agents come first, then names decide: an enabled "beta" stands before a disabled
    // "alpha". The stable sort leaves equal names in listing order.
    std::stable_sort(items.begin(), items.end(), [&](const StartupItem& a, const StartupItem& b) {
        if (a.isEnabled != b.isEnabled)
            return a.isEnabled;
        return collator.compare(a.name, b.name) < 0;
    });
    return items;
}

std::vector<StartupItem> launchAgentItems(const std::filesystem::path& folder, bool isEnabled)
{
    std::vector<StartupItem> items;
    for (const auto& entry : detail::visibleEntries(folder)) {
        // ASCII folding: std::tolower follows the process locale, which Qt takes from the environment.
        std::string extension = extensionOf(entry);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        if (extension != "plist")
            continue;
        // A file that cannot be read as a dictionary is dropped and the rest of the folder is
        // still listed.
        if (auto item = launchAgentItem(entry, isEnabled))
            items.push_back(std::move(*item));
    }
    return items;
}

std::optional<StartupItem> launchAgentItem(const std::filesystem::path& file, bool isEnabled)
{
    const auto dictionary = platform::readPropertyListDictionary(file);
    if (!dictionary)
        return std::nullopt;

    const QString baseName = displayText(file.stem());
    // Without a usable "Label" the file name stands in: "com.example.sync.plist" gives
    // "com.example.sync".
    const QString label = textValue(*dictionary, "Label").value_or(baseName);
    const std::optional<QString> program = textValue(*dictionary, "Program");
    const std::optional<QStringList> arguments = textListValue(*dictionary, "ProgramArguments");
    // "Program" takes precedence; the first argument is the command only when "Program" is absent
    // or not text.
    std::optional<QString> command = program;
    if (!command && arguments && !arguments->isEmpty())
        command = arguments->first();

    // The arguments go along with the command, so a script run by a shell still finds its bundle:
    // "/bin/sh" names none, but an argument inside "A.app" does.
    const auto appURL = appURLForStartupItem(label, command, arguments);
    const QVariant runAtLoad = dictionary->value(QStringLiteral("RunAtLoad"));

    StartupItem item;
    // Derived from the path, so the id stays the same from one listing to the next, but changes
    // when the file moves between the two folders.
    item.id = displayText(file.lexically_normal());
    item.name = appURL ? appDisplayName(*appURL) : friendlyName(label, baseName);
    item.label = label;
    if (appURL) {
        // The bundle's identifier replaces the label, so item.label can differ from the "Label"
        // written in the file.
        if (const auto info = platform::readBundleInfo(*appURL); info && info->identifier)
            item.label = *info->identifier;
    }
    item.description = command ? displayPath(filePath(*command)) : displayText(file.filename());
    item.plistURL = file;
    item.appURL = appURL;
    item.program = command;
    item.isEnabled = isEnabled;
    item.startsAtLogin = dictionary->contains(QStringLiteral("KeepAlive")) ||
                         (runAtLoad.typeId() == QMetaType::Bool && runAtLoad.toBool());
    return item;
}

std::optional<std::filesystem::path> appURLForStartupItem(const QString& label,
                                                          const std::optional<QString>& command,
                                                          const std::optional<QStringList>& arguments)
{
    QStringList candidates;
    if (command)
        candidates.append(*command);
    if (arguments)
        candidates.append(*arguments);
    for (const QString& candidate : candidates) {
        // Only the first ".app" counts, so a program inside a bundle names the outermost bundle.
        const qsizetype at = candidate.indexOf(QLatin1String(".app"), 0, Qt::CaseSensitive);
        if (at < 0)
            continue;
        // The cut keeps the four characters of ".app": in "/Applications/A.app/Contents/MacOS/a"
        // it is found at 15, and the first 19 characters are "/Applications/A.app". A cut that
        // names nothing on disk is passed over for the next candidate.
        const std::filesystem::path bundle = filePath(candidate.left(at + 4));
        if (platform::pathExists(bundle))
            return bundle;
    }
    // Reached only when no candidate names an existing bundle, since building the table reads
    // every listed application's information. It must stay in a local: the iterator below points
    // into it.
    const auto table = appLookupByBundleID();
    const auto found = table.constFind(label.toLower());
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

QHash<QString, std::filesystem::path> appLookupByBundleID()
{
    std::vector<std::filesystem::path> roots = platform::services().applicationFolders();
    roots.push_back(platform::services().homeDirectory() / "Applications");
    QHash<QString, std::filesystem::path> table;
    for (const auto& root : roots) {
        for (const auto& entry : detail::visibleEntries(root)) {
            if (extensionOf(entry) != "app")
                continue;
            // Bundles without an identifier cannot be looked up and are left out. The keys are
            // lowercased to match the label.toLower() of the lookup.
            if (const auto info = platform::readBundleInfo(entry); info && info->identifier)
                table.insert(info->identifier->toLower(), entry);
        }
    }
    return table;
}

// Takes the bundle's display name, else its plain name, else the folder name without ".app".
QString appDisplayName(const std::filesystem::path& bundle)
{
    if (const auto info = platform::readBundleInfo(bundle)) {
        if (info->displayName)
            return *info->displayName;
        if (info->name)
            return *info->name;
    }
    // A path ending in "/" has an empty last component, so "/Applications/A.app/" is stepped up to
    // "/Applications/A.app" before the stem "A" is taken.
    std::filesystem::path component = bundle.lexically_normal();
    if (!component.has_filename())
        component = component.parent_path();
    return displayText(component.stem());
}

QString friendlyName(const QString& label, const QString& fallback)
{
    // Empty pieces are skipped, so "com.example.sync-agent." still ends in "sync-agent". A label
    // that is empty or only dots uses the fallback, which is not split but has its dashes and
    // underscores replaced too. A last piece of only such marks gives an empty name.
    const QStringList pieces = label.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QString base = pieces.isEmpty() ? fallback : pieces.last();
    base.replace(QLatin1Char('-'), QLatin1Char(' '));
    base.replace(QLatin1Char('_'), QLatin1Char(' '));
    return base.trimmed();
}

} // namespace CleanerService
