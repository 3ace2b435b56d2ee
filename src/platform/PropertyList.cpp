#include "platform/PropertyList.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {
constexpr int maxDepth = 64;
// libplist copies an object once for every reference to it, so a few hundred bytes of objects that
// refer to one another several times expand to billions of nodes. A list is refused when its tree,
// every shared object counted each time it is reached, would pass this many nodes.
constexpr uint64_t maxNodes = 100000;
// The same holds for bytes: one long text referred to many times is copied for every reference, so a
// small file can ask for gigabytes. Every text and data payload counts each time it is reached. An XML
// list has no references, so what it copies is bounded by its own size.
constexpr uint64_t maxCopiedBytes = uint64_t(maxPropertyListCopy);

// libplist 2.2 parses binary containers recursively and frees every tree recursively, so a small file
// of deeply nested arrays overflows the stack, and it asserts on texts that hold U+0000.
// The checks below look at the input before libplist does, without recursion, and refuse anything
// nested deeper than convert() would accept anyway.

uint64_t bigEndian(const unsigned char* bytes, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

bool binaryIsSafeToParse(const QByteArray& bytes, int limit)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    if (size < 8 + 32)
        return false;
    const unsigned char* trailer = data + size - 32;
    const size_t offsetSize = trailer[6];
    const size_t refSize = trailer[7];
    const uint64_t objectCount = bigEndian(trailer + 8, 8);
    const uint64_t topObject = bigEndian(trailer + 16, 8);
    const uint64_t tableOffset = bigEndian(trailer + 24, 8);
    const size_t end = size - 32; // objects and the offset table lie before the trailer
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objectCount == 0 ||
        objectCount > size || topObject >= objectCount || tableOffset < 8 || tableOffset >= end ||
        objectCount > (end - tableOffset) / offsetSize)
        return false;

    // The references of one container object (none for other objects) and the payload bytes a
    // conversion copies out of it; false for a malformed object and for a UTF-16 text holding U+0000, on
    // which libplist's text accessors abort.
    auto children = [&](uint64_t index, uint64_t& first, uint64_t& count, uint64_t& bytes) -> bool {
        count = 0;
        bytes = 0;
        const uint64_t offset = bigEndian(data + tableOffset + index * offsetSize, offsetSize);
        if (offset < 8 || offset >= end)
            return false;
        const unsigned char marker = data[offset];
        const int type = marker >> 4;
        if (type != 0x4 && type != 0x5 && type != 0x6 && type != 0xA && type != 0xC && type != 0xD)
            return true;
        uint64_t length = marker & 0x0F;
        uint64_t position = offset + 1;
        if (length == 0x0F) {
            if (position >= end || (data[position] >> 4) != 0x1 || (data[position] & 0x0F) > 3)
                return false;
            const size_t width = size_t(1) << (data[position] & 0x0F);
            if (position + 1 + width > end)
                return false;
            length = bigEndian(data + position + 1, width);
            position += 1 + width;
        }
        if (type == 0x4 || type == 0x5) { // data, ASCII text
            if (length > end - position)
                return false;
            bytes = length;
            return true;
        }
        if (type == 0x6) {
            if (length > (end - position) / 2)
                return false;
            bytes = length * 3; // each UTF-16 unit becomes at most three bytes of UTF-8
            for (uint64_t unit = 0; unit < length; ++unit) {
                if (data[position + 2 * unit] == 0 && data[position + 2 * unit + 1] == 0)
                    return false;
            }
            return true;
        }
        const uint64_t refs = type == 0xD ? length * 2 : length;
        if (length > size || refs > (end - position) / refSize)
            return false;
        first = position;
        count = refs;
        return true;
    };

    // Depth-first with an explicit stack; each object's height is remembered so that shared objects are
    // looked at once, and an object met again on the current path is a cycle.
    // Each object's expanded node and byte counts are remembered too (saturating past the budgets), and
    // added to its container once per reference.
    enum : uint8_t { unseen, open, done };
    std::vector<uint8_t> state(objectCount, unseen);
    std::vector<uint16_t> height(objectCount, 0);
    std::vector<uint32_t> nodes(objectCount, 0);
    std::vector<uint32_t> copied(objectCount, 0);
    struct Frame
    {
        uint64_t object, first, count, next, nodes, bytes;
    };
    std::vector<Frame> stack;
    auto addUpTo = [](uint64_t& sum, uint64_t more, uint64_t budget) {
        sum = std::min(sum + more, budget + 1);
        return sum <= budget;
    };
    auto add = [&](Frame& frame, uint64_t moreNodes, uint64_t moreBytes) {
        return addUpTo(frame.nodes, moreNodes, maxNodes) && addUpTo(frame.bytes, moreBytes, maxCopiedBytes);
    };
    auto enter = [&](uint64_t object) -> bool {
        Frame frame{object, 0, 0, 0, 1, 0};
        if (!children(object, frame.first, frame.count, frame.bytes) || frame.bytes > maxCopiedBytes)
            return false;
        state[object] = open;
        stack.push_back(frame);
        return stack.size() <= size_t(limit);
    };
    if (!enter(topObject))
        return false;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.count) {
            state[frame.object] = done;
            nodes[frame.object] = uint32_t(frame.nodes);
            copied[frame.object] = uint32_t(frame.bytes);
            const uint16_t own = height[frame.object];
            const uint64_t expanded = frame.nodes;
            const uint64_t bytes = frame.bytes;
            stack.pop_back();
            if (!stack.empty()) {
                height[stack.back().object] = std::max<uint16_t>(height[stack.back().object], own + 1);
                if (!add(stack.back(), expanded, bytes))
                    return false;
            }
            continue;
        }
        const uint64_t child = bigEndian(data + frame.first + frame.next * refSize, refSize);
        ++frame.next;
        if (child >= objectCount || state[child] == open)
            return false;
        if (state[child] == done) {
            if (stack.size() + height[child] > size_t(limit))
                return false;
            height[frame.object] = std::max<uint16_t>(height[frame.object], height[child] + 1);
            if (!add(frame, nodes[child], copied[child]))
                return false;
            continue;
        }
        if (!enter(child))
            return false;
    }
    return true;
}

// Counts open <array> and <dict> elements. Comments and character data are passed over, so that tags
// written inside them can neither add nor hide nesting. A NUL byte, which no XML document may hold,
// makes libplist's text accessors abort.
bool xmlIsSafeToParse(const QByteArray& bytes, int limit)
{
    if (bytes.contains('\0'))
        return false;
    int depth = 0;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    auto skipPast = [&](qsizetype from, const char* terminator) {
        const qsizetype found = bytes.indexOf(terminator, from);
        return found < 0 ? size : found + qsizetype(qstrlen(terminator)) - 1;
    };
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '<')
            continue;
        const QByteArrayView rest(data + i, size - i);
        if (rest.startsWith("<!--")) {
            i = skipPast(i + 4, "-->");
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
            continue;
        }
        const bool closing = i + 1 < size && data[i + 1] == '/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < size && ((data[nameEnd] >= 'a' && data[nameEnd] <= 'z') ||
                                  (data[nameEnd] >= 'A' && data[nameEnd] <= 'Z')))
            ++nameEnd;
        const QByteArrayView name(data + nameStart, nameEnd - nameStart);
        if (name != "array" && name != "dict")
            continue;
        if (closing) {
            depth = std::max(0, depth - 1);
            continue;
        }
        qsizetype end = nameEnd;
        while (end < size && data[end] != '>')
            ++end;
        if (end < size && data[end - 1] == '/')
            continue; // <array/> opens nothing
        if (++depth > limit)
            return false;
    }
    return true;
}

std::optional<QVariant> convert(plist_t node, int depth)
{
    if (!node || depth > maxDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        QString text = value ? QString::fromUtf8(value) : QString();
        free(value);
        return QVariant(text);
    }
    case PLIST_DATA: {
        char* value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        QByteArray data(value, qsizetype(length));
        free(value);
        return QVariant(data);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Property-list dates count from 2001-01-01.
        return QVariant(QDateTime::fromSecsSinceEpoch(978307200LL + sec, Qt::UTC).addMSecs(usec / 1000));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            auto element = convert(plist_array_get_item(node, i), depth + 1);
            if (!element)
                return std::nullopt;
            list.append(*element);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return QVariant(map);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            const QString name = QString::fromUtf8(key);
            free(key);
            auto element = convert(value, depth + 1);
            if (!element) {
                free(it);
                return std::nullopt;
            }
            map.insert(name, *element);
        }
        free(it);
        return QVariant(map);
    }
    default:
        // Keyed-archive identifiers and the like: present, but of no type the readers use.
        return QVariant();
    }
}
} // namespace

std::optional<QVariant> parsePropertyList(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxPropertyListBytes)
        return std::nullopt;
    plist_t root = nullptr;
    if (bytes.startsWith("bplist00")) {
        if (!binaryIsSafeToParse(bytes, maxDepth))
            return std::nullopt;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    } else {
        if (!xmlIsSafeToParse(bytes, maxDepth))
            return std::nullopt;
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    }
    if (!root)
        return std::nullopt;
    std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    return convert(root, 0);
}

std::optional<QVariant> readPropertyList(const std::filesystem::path& file)
{
    // O_NONBLOCK so that a pipe or device under a property-list name cannot stall the caller; only
    // regular files are read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    QByteArray bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxPropertyListBytes) {
        bytes.resize(maxPropertyListBytes + 1);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                filled = -1;
                break;
            }
            if (got == 0)
                break;
            filled += got;
        }
        bytes.resize(std::max<qsizetype>(filled, 0));
        if (filled < 0)
            bytes.clear();
    }
    ::close(fd);
    return parsePropertyList(bytes);
}

std::optional<QVariantMap> readPropertyListDictionary(const std::filesystem::path& file)
{
    auto value = readPropertyList(file);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

} // namespace platform
