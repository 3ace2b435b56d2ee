/*
 * Sorts large files into segments by name extension and by age, and turns each segment into a raw
 * string and back. Two constant tables hold the raw strings, with a title key per kind and a span
 * in seconds per age. The info() overloads index them by enum value, while kindFromRaw() and
 * ageFromRaw() search them by text. The matches() overloads keep no state: one looks at the
 * target's extension, the other measures its modification time against a moment the caller passes
 * in.
 */
#include "ui/components/LargeFileFilters.h"

#include "engine/Localization.h"
#include "platform/Services.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace LargeFileFilters {

namespace {

struct KindInfo
{
    LargeFileKindFilter kind;
    const char* raw;
    const char* titleKey;
};

// The rows must stand in the enum's declaration order, because info() uses the enum value as the
// index: videos has value 3 and is found at kindTable[3]. A kind inserted in the enum needs its
// row at the same position.
constexpr KindInfo kindTable[] = {
    {LargeFileKindFilter::all, "all", "全部"},
    {LargeFileKindFilter::installers, "installers", "安装包"},
    {LargeFileKindFilter::archives, "archives", "压缩包"},
    {LargeFileKindFilter::videos, "videos", "视频"},
    {LargeFileKindFilter::images, "images", "图片"},
    {LargeFileKindFilter::documents, "documents", "文档"},
    {LargeFileKindFilter::other, "other", "其他"},
};

struct AgeInfo
{
    LargeFileAgeFilter age;
    const char* raw;
    qint64 seconds;
};

// Same order rule as kindTable. The spans are whole days in seconds, 7 × 86,400 = 604,800; the 0
// of "all" is never subtracted, since matches() answers that case first.
constexpr AgeInfo ageTable[] = {
    {LargeFileAgeFilter::all, "all", 0},
    {LargeFileAgeFilter::sevenDays, "sevenDays", 604'800},
    {LargeFileAgeFilter::thirtyDays, "thirtyDays", 2'592'000},
    {LargeFileAgeFilter::ninetyDays, "ninetyDays", 7'776'000},
};

const KindInfo& info(LargeFileKindFilter kind)
{
    return kindTable[size_t(kind)];
}
const AgeInfo& info(LargeFileAgeFilter age)
{
    return ageTable[size_t(age)];
}

// Compared exactly, so tif, mp3 and heif fall through to "other".
const QStringList& extensions(LargeFileKindFilter kind)
{
    static const QStringList none;
    static const QStringList installers{"dmg", "pkg", "xip", "iso", "ipsw"};
    static const QStringList archives{"zip", "rar", "7z", "tar", "gz", "bz2"};
    static const QStringList videos{"mov", "mp4", "m4v", "avi", "mkv"};
    static const QStringList images{"jpg", "jpeg", "png", "heic", "tiff", "psd", "raw"};
    static const QStringList documents{"pdf", "doc",  "docx",  "ppt",     "pptx",
                                       "xls", "xlsx", "pages", "numbers", "key"};
    switch (kind) {
    case LargeFileKindFilter::installers:
        return installers;
    case LargeFileKindFilter::archives:
        return archives;
    case LargeFileKindFilter::videos:
        return videos;
    case LargeFileKindFilter::images:
        return images;
    case LargeFileKindFilter::documents:
        return documents;
    // Neither has a list of its own: matches() accepts "all" outright and works out "other" from
    // the five named lists.
    case LargeFileKindFilter::all:
    case LargeFileKindFilter::other:
        return none;
    }
    return none;
}

// The text after the last dot of the file name, lower-cased; empty when the name has no dot.
QString lowerExtension(const std::filesystem::path& url)
{
    const std::string name = url.filename().native();
    const auto dot = name.rfind('.');
    // "backup.tar.gz" gives "gz" and the hidden file ".zip" gives "zip". "README" and "name." both
    // give an empty text, which is in no list, so they count as "other".
    if (dot == std::string::npos)
        return {};
    return QFile::decodeName(QByteArray::fromStdString(name.substr(dot + 1))).toLower();
}

} // namespace

const std::array<LargeFileKindFilter, 7>& allKinds()
{
    static const std::array<LargeFileKindFilter, 7> kinds{
        LargeFileKindFilter::all,    LargeFileKindFilter::installers, LargeFileKindFilter::archives,
        LargeFileKindFilter::videos, LargeFileKindFilter::images,     LargeFileKindFilter::documents,
        LargeFileKindFilter::other};
    return kinds;
}

const std::array<LargeFileAgeFilter, 4>& allAges()
{
    static const std::array<LargeFileAgeFilter, 4> ages{
        LargeFileAgeFilter::all, LargeFileAgeFilter::sevenDays, LargeFileAgeFilter::thirtyDays,
        LargeFileAgeFilter::ninetyDays};
    return ages;
}

QString rawValue(LargeFileKindFilter kind)
{
    return QString::fromLatin1(info(kind).raw);
}
QString rawValue(LargeFileAgeFilter age)
{
    return QString::fromLatin1(info(age).raw);
}

std::optional<LargeFileKindFilter> kindFromRaw(const QString& raw)
{
    // The comparison is case-sensitive, and a text that no row holds gives nullopt, leaving the
    // fallback to the caller.
    for (const auto& entry : kindTable)
        if (raw == QLatin1String(entry.raw))
            return entry.kind;
    return std::nullopt;
}

std::optional<LargeFileAgeFilter> ageFromRaw(const QString& raw)
{
    for (const auto& entry : ageTable)
        if (raw == QLatin1String(entry.raw))
            return entry.age;
    return std::nullopt;
}

QString title(LargeFileKindFilter kind)
{
    return L::tr(QString::fromUtf8(info(kind).titleKey));
}

bool matches(LargeFileKindFilter kind, const CleanupTarget& target)
{
    if (kind == LargeFileKindFilter::all)
        return true;
    const QString extension = lowerExtension(target.url.path());
    if (kind != LargeFileKindFilter::other)
        return extensions(kind).contains(extension);
    // "Other" is the complement of the named lists. A new kind with its own extensions must join
    // this loop too, or its files would match both that kind and "other".
    for (const auto known :
         {LargeFileKindFilter::installers, LargeFileKindFilter::archives, LargeFileKindFilter::videos,
          LargeFileKindFilter::images, LargeFileKindFilter::documents})
        if (extensions(known).contains(extension))
            return false;
    return true;
}

bool matches(LargeFileAgeFilter age, const CleanupTarget& target, const QDateTime& now)
{
    if (age == LargeFileAgeFilter::all)
        return true;
    // Without a modification time no age can be shown, so the file appears only under "all".
    if (!target.modifiedAt)
        return false;
    // Keeps the files older than the span, not the recent ones. With now at 10 March 12:00 UTC,
    // sevenDays puts the limit at 3 March 12:00: a file from 1 March matches, while one from 5
    // March or from exactly the limit does not.
    return *target.modifiedAt < now.addSecs(-info(age).seconds);
}

QDateTime now()
{
    return platform::services().now();
}

} // namespace LargeFileFilters
