#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>

enum class AppLanguage { chinese, english };

namespace Languages {
const std::array<AppLanguage, 2>& allLanguages();
QString rawValue(AppLanguage language); // "zh" or "en"
std::optional<AppLanguage> fromRaw(const QString& raw);
} // namespace Languages

// Texts are written in Chinese where they are built; L::tr shows them in the current language.
namespace L {
// One printf-style argument: "%@" takes a text, "%d" an integer.
struct Arg
{
    Arg(const QString& text) : value(text) {}
    Arg(const char* text) : value(QString::fromUtf8(text)) {}
    Arg(int number) : value(int64_t(number)) {}
    Arg(long number) : value(int64_t(number)) {}
    Arg(long long number) : value(int64_t(number)) {}
    Arg(unsigned number) : value(int64_t(number)) {}
    std::variant<QString, int64_t> value;
    QString text() const;
};

QString tr(const QString& key);
QString tr(const QString& key, std::initializer_list<Arg> arguments);

AppLanguage current();
void setCurrent(AppLanguage language);

// Fills "%@" and "%d" from the arguments in one pass over the template. Placeholders that have no
// argument stay as written; surplus arguments are ignored.
QString format(const QString& templ, std::initializer_list<Arg> arguments);

// The English value of a key, or nothing when the table has none.
std::optional<QString> english(const QString& key);
} // namespace L

// The interface language, persisted under "blLanguage". One instance, created on first use; GUI thread only.
class LanguageManager : public QObject
{
    Q_OBJECT
public:
    static LanguageManager& shared();

    AppLanguage language() const { return language_; }
    // Every assignment, also of the current value, is applied and persisted; a change is announced.
    void setLanguage(AppLanguage language);

    // The language a fresh start chooses from the stored setting and the preferred-language list.
    static AppLanguage initialLanguage(const QVariant& stored, const QStringList& preferredLanguages);
    static AppLanguage systemDefaultLanguage(const QStringList& preferredLanguages);

    static constexpr const char* settingsKey = "blLanguage";

signals:
    void languageChanged(AppLanguage language);

private:
    LanguageManager();
    AppLanguage language_;
};

// Size text: KB to TB, 1 KB = 1000 bytes, adaptive precision, in the system's number format.
QString formattedBytes(int64_t bytes);
