#include "engine/Localization.h"
#include "engine/Measuring.h"
#include "engine/ScanRules.h"
#include "platform/DirectoryWalker.h"
#include "platform/Services.h"

#include <QTimeZone>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

namespace CleanerService {

QDateTime detail::modificationTime(const platform::EntryStatus& status)
{
    return QDateTime::fromMSecsSinceEpoch(
        status.modifiedSeconds * 1000 + status.modifiedNanoseconds / 1000000, Qt::UTC);
}

namespace {

// now in local time. Each conversion reads the system's time zone again, and the clock's milliseconds
// stay the same over hundreds of targets: the last one is kept per thread.
QDateTime localNow(const QDateTime& now)
{
    thread_local std::optional<std::pair<QDateTime, QDateTime>> last; // as given, in local time
    if (!last || last->first != now) // the same instant gives the same local time
        last.emplace(now, now.toLocalTime());
    return last->second;
}

// Largest calendar unit that fits the distance between now and date, with the signed count in it.
std::pair<URelativeDateTimeUnit, double> relativeUnit(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = now.secsTo(date); // positive for the future
    const qint64 distance = seconds < 0 ? -seconds : seconds;
    if (distance < 60)
        return {UDAT_REL_UNIT_SECOND, double(seconds)};
    if (distance < 3600)
        return {UDAT_REL_UNIT_MINUTE, double(seconds / 60)};
    if (distance < 86400)
        return {UDAT_REL_UNIT_HOUR, double(seconds / 3600)};

    // Whole calendar months between the two, counted in local time from the earlier one.
    const QDateTime earlier = seconds < 0 ? date.toLocalTime() : localNow(now);
    const QDateTime later = seconds < 0 ? localNow(now) : date.toLocalTime();
    int months =
        (later.date().year() - earlier.date().year()) * 12 + later.date().month() - earlier.date().month();
    if (months > 0 && earlier.addMonths(months) > later)
        --months;
    const double sign = seconds < 0 ? -1.0 : 1.0;
    if (months >= 12)
        return {UDAT_REL_UNIT_YEAR, sign * (months / 12)};
    if (months >= 1)
        return {UDAT_REL_UNIT_MONTH, sign * months};
    const qint64 days = distance / 86400;
    if (days >= 7)
        return {UDAT_REL_UNIT_WEEK, sign * double(days / 7)};
    return {UDAT_REL_UNIT_DAY, sign * double(days)};
}

// Building a formatter loads locale data, which costs far more than formatting; one per thread and
// language gives the same text as a fresh one per call.
icu::RelativeDateTimeFormatter* formatterFor(AppLanguage language)
{
    thread_local std::array<std::unique_ptr<icu::RelativeDateTimeFormatter>, 2> formatters;
    auto& slot = formatters[language == AppLanguage::english ? 0 : 1];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale =
            icu::Locale::forLanguageTag(language == AppLanguage::english ? "en" : "zh-Hans", status);
        if (U_FAILURE(status))
            return nullptr;
        auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(
            locale, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status))
            return nullptr;
        slot = std::move(formatter);
    }
    return slot.get();
}

// Formatting is the costly part of a relative date and a scan meets the same few texts over and over
// ("3 hours ago" for a whole trash emptied into at once): each text is kept per thread once made.
std::optional<QString> formattedRelative(AppLanguage language, URelativeDateTimeUnit unit, double offset)
{
    thread_local std::map<std::tuple<int, int, double, bool>, QString> made;
    const auto key = std::make_tuple(int(language), int(unit), offset, std::signbit(offset));
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    icu::RelativeDateTimeFormatter* formatter = formatterFor(language);
    if (!formatter)
        return std::nullopt;
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    formatter->formatNumeric(offset, unit, text, status);
    if (U_FAILURE(status))
        return std::nullopt;
    if (made.size() >= 4096)
        made.clear();
    return made.emplace(key, QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()))
        .first->second;
}
} // namespace

std::optional<QDateTime> modificationDate(const std::filesystem::path& url)
{
    const auto status = platform::entryStatus(url);
    if (!status)
        return std::nullopt;
    return detail::modificationTime(*status);
}

detail::DateSetting detail::DateSetting::current()
{
    return {L::current(), platform::services().now()};
}

QString detail::relativeDate(const std::optional<QDateTime>& date, const DateSetting& setting)
{
    if (!date || !date->isValid())
        return L::tr(QStringLiteral("未知"));
    if (!formatterFor(setting.language))
        return L::tr(QStringLiteral("未知"));
    const auto [unit, offset] = relativeUnit(*date, setting.now);
    // The fallback is translated only when it is needed: a listing asks for many dates.
    if (auto text = formattedRelative(setting.language, unit, offset))
        return *std::move(text);
    return L::tr(QStringLiteral("未知"));
}

QString relativeDate(const std::optional<QDateTime>& date)
{
    return detail::relativeDate(date, detail::DateSetting::current());
}

} // namespace CleanerService
