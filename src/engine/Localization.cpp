/*
 * Keeps the interface language, translates texts keyed by their Chinese wording, and writes byte
 * sizes. The language is held twice: language_ in the manager, and storedCurrent behind a mutex,
 * which tr reads on each call; setLanguage updates both and the stored setting, while
 * L::setCurrent changes storedCurrent alone. Until LanguageManager::shared() is first called, or
 * setCurrent is, storedCurrent is Chinese and tr returns keys as written. formattedBytes follows
 * the default QLocale, not this language.
 */
#include "engine/Localization.h"

#include "engine/TranslationTable.h"

#include <QHash>
#include <QLocale>
#include <QSettings>
#include <cmath>
#include <mutex>

namespace {
// A function-local static is built on first use, in a thread-safe way, so the lock is ready even
// for calls made during static initialisation.
std::mutex& languageLock()
{
    static std::mutex lock;
    return lock;
}
AppLanguage storedCurrent = AppLanguage::chinese;

const QHash<QString, QString>& englishTable()
{
    // Built once; never changed afterwards, so lookups need no lock.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // insert() replaces, so of two pairs with the same key the later one counts.
        for (const auto& pair : L::detail::translationPairs())
            t.insert(QString::fromUtf8(pair.key), QString::fromUtf8(pair.english));
        return t;
    }();
    return table;
}

// The wording for a count of one, and which "%d" has to be 1 for it, counted from zero.
struct Singular
{
    QString text;
    int count;
};

const QHash<QString, Singular>& singularTable()
{
    static const QHash<QString, Singular> table = [] {
        QHash<QString, Singular> t;
        for (const auto& pair : L::detail::translationPairs()) {
            if (pair.singular)
                t.insert(QString::fromUtf8(pair.key), {QString::fromUtf8(pair.singular), pair.singularCount});
        }
        return t;
    }();
    return table;
}

// True when the count-th "%d" of the template is filled with the integer 1.
bool countIsOne(const QString& templ, int count, std::initializer_list<L::Arg> arguments)
{
    // "argument" counts both kinds of placeholder, "counts" only "%d". In "%@: %d of %d" with
    // count 1, "%@" is argument 0, the first "%d" argument 1, and the second, argument 2, is the
    // one tested.
    size_t argument = 0;
    int counts = 0;
    for (qsizetype i = 0; i + 1 < templ.size(); ++i) {
        if (templ.at(i) != u'%' || (templ.at(i + 1) != u'@' && templ.at(i + 1) != u'd'))
            continue;
        if (templ.at(i + 1) == u'd' && counts++ == count) {
            if (argument >= arguments.size())
                return false;
            // Only an integer argument qualifies; the text "1" does not. A missing argument also
            // answers false, which leaves the general wording in use.
            const auto* number = std::get_if<int64_t>(&(arguments.begin() + argument)->value);
            return number && *number == 1;
        }
        ++argument;
        ++i;
    }
    return false;
}

// QSettings cannot be copied; returning it by value works because the object is built directly in
// the caller.
QSettings appSettings()
{
    return QSettings(QStringLiteral("Brimlora"), QStringLiteral("Brimlora"));
}
} // namespace

namespace Languages {
const std::array<AppLanguage, 2>& allLanguages()
{
    static constexpr std::array<AppLanguage, 2> all{AppLanguage::chinese, AppLanguage::english};
    return all;
}

QString rawValue(AppLanguage language)
{
    return language == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh");
}

// The match is exact: "EN" or "en-US" gives nothing, and the caller then falls back. Whatever
// rawValue writes has to be accepted here, or a saved choice would be lost at the next start.
std::optional<AppLanguage> fromRaw(const QString& raw)
{
    if (raw == QLatin1String("zh"))
        return AppLanguage::chinese;
    if (raw == QLatin1String("en"))
        return AppLanguage::english;
    return std::nullopt;
}
} // namespace Languages

namespace L {
QString Arg::text() const
{
    // Plain digits without grouping in any locale: 1234567 stays "1234567".
    if (const auto* number = std::get_if<int64_t>(&value))
        return QString::number(*number);
    return std::get<QString>(value);
}

AppLanguage current()
{
    std::lock_guard guard(languageLock());
    return storedCurrent;
}

void setCurrent(AppLanguage language)
{
    std::lock_guard guard(languageLock());
    storedCurrent = language;
}

std::optional<QString> english(const QString& key)
{
    const auto& table = englishTable();
    const auto found = table.constFind(key);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

QString tr(const QString& key)
{
    if (current() == AppLanguage::chinese)
        return key;
    // A key without an English entry is shown in Chinese rather than as an empty text.
    return english(key).value_or(key);
}

QString tr(const QString& key, std::initializer_list<Arg> arguments)
{
    if (current() == AppLanguage::chinese)
        return format(key, arguments);
    const QString templ = english(key).value_or(key);
    const auto& singulars = singularTable();
    // The "%d" is located in the general English template, not in the key or the singular text.
    // format() then fills the singular text by position with the same arguments, so a singular
    // that leaves out an early placeholder would shift the later ones.
    if (const auto found = singulars.constFind(key);
        found != singulars.constEnd() && countIsOne(templ, found->count, arguments))
        return format(found->text, arguments);
    return format(templ, arguments);
}

QString format(const QString& templ, std::initializer_list<Arg> arguments)
{
    QString result;
    result.reserve(templ.size() + 16);
    auto next = arguments.begin();
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c == u'%' && i + 1 < templ.size() && (templ.at(i + 1) == u'@' || templ.at(i + 1) == u'd')) {
            // Either placeholder takes the next argument whatever its type. Inserted text goes
            // straight to the result and is not scanned, so a file name containing "%d" stays
            // intact.
            if (next != arguments.end()) {
                result += next->text();
                ++next;
            } else {
                result += c;
                result += templ.at(i + 1);
            }
            ++i;
            continue;
        }
        result += c;
    }
    return result;
}
} // namespace L

LanguageManager& LanguageManager::shared()
{
    // Never deleted, so no QObject destructor runs during static destruction, when the application
    // object may already be gone.
    static LanguageManager* instance = new LanguageManager;
    return *instance;
}

LanguageManager::LanguageManager()
    : language_(
          initialLanguage(appSettings().value(QLatin1String(settingsKey)), QLocale::system().uiLanguages()))
{
    // Makes tr agree with the chosen language. Nothing is saved here, so a language taken from the
    // system is worked out again at each start until setLanguage stores one.
    L::setCurrent(language_);
}

void LanguageManager::setLanguage(AppLanguage language)
{
    // Compared before language_ is overwritten. The signal comes last, so slots that call tr or
    // read the setting already get the new language.
    const bool changed = language != language_;
    language_ = language;
    L::setCurrent(language);
    appSettings().setValue(QLatin1String(settingsKey), Languages::rawValue(language));
    if (changed)
        emit languageChanged(language);
}

AppLanguage LanguageManager::initialLanguage(const QVariant& stored, const QStringList& preferredLanguages)
{
    // A stored value of another type or an unknown text counts as no choice.
    if (stored.typeId() == QMetaType::QString) {
        if (auto language = Languages::fromRaw(stored.toString()))
            return *language;
    }
    return systemDefaultLanguage(preferredLanguages);
}

AppLanguage LanguageManager::systemDefaultLanguage(const QStringList& preferredLanguages)
{
    if (preferredLanguages.isEmpty())
        return AppLanguage::english;
    // Only the first preference decides: "zh-Hans-CN" gives Chinese, but "fr" followed by "zh"
    // gives English.
    return preferredLanguages.first().toLower().startsWith(QLatin1String("zh")) ? AppLanguage::chinese
                                                                                : AppLanguage::english;
}

QString formattedBytes(int64_t bytes)
{
    static constexpr const char* units[] = {"KB", "MB", "GB", "TB"};
    static constexpr int fractionDigits[] = {0, 1, 2, 2};
    // Converted to double before the sign is dropped, because negating the smallest int64_t would
    // overflow.
    const double magnitude = std::fabs(double(bytes));
    int unit = 0;
    double scaled = magnitude / 1e3;
    // Moves up while the size fills the next unit: 1,500,000 reaches 1.5 of MB but not 1 of GB, so
    // it stops at MB. TB is the last unit, and larger sizes just grow in figures.
    while (unit < 3 && magnitude / std::pow(1e3, unit + 2) >= 1.0) {
        ++unit;
        scaled = magnitude / std::pow(1e3, unit + 1);
    }
    // A size under 1 KB but above zero still reads as 1 KB rather than as nothing.
    if (unit == 0 && magnitude > 0 && scaled < 1.0)
        scaled = 1.0;
    // A figure that rounds up to 1000 reads as 1 of the next unit ("1 MB", not "1,000 KB").
    const double step = std::pow(10.0, fractionDigits[unit]);
    // 999,960,000 bytes are 999.96 MB, which one decimal rounds to 1000.0, so it becomes "1 GB";
    // 999,940,000 stays "999.9 MB".
    if (unit < 3 && std::round(scaled * step) / step >= 1000.0) {
        ++unit;
        scaled = magnitude / std::pow(1e3, unit + 1);
    }
    const QLocale locale = QLocale();
    QString number = locale.toString(scaled, 'f', fractionDigits[unit]);
    if (fractionDigits[unit] > 0) {
        const QString decimal = locale.decimalPoint();
        // Zeros are cut only behind a decimal point, so "1.50" becomes "1.5" and "2.00" becomes
        // "2", while whole figures such as "100" keep theirs.
        if (number.contains(decimal)) {
            while (number.endsWith(locale.zeroDigit()))
                number.chop(1);
            if (number.endsWith(decimal))
                number.chop(decimal.size());
        }
    }
    // The figure was made from the magnitude, so the sign is added last: -500 gives 1 KB with the
    // locale's minus sign in front.
    if (bytes < 0)
        number.prepend(locale.negativeSign());
    return number + u' ' + QLatin1String(units[unit]);
}
