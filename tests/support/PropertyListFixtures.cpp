/*
 * Produces property-list bytes in two ways: QVariant trees pass through libplist nodes and its
 * writers, while unusual shapes are laid out by hand. The hand-built lists share one layout:
 * header, objects, offset table and a 32-byte trailer. The trailer holds six zero bytes, the
 * offset width, the reference width, then the object count, root index and table position as
 * 8-byte numbers. Offsets are read from the growing buffer's size, so the order of the appends is
 * part of the format.
 */
#include "support/PropertyListFixtures.h"

#include <memory>
#include <plist/plist.h>
#include <stdexcept>
#include <vector>

namespace {
// Converts recursively. Containers take ownership of the child nodes put into them, so freeing the
// root frees the whole tree.
plist_t toNode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toNode(it.value()));
        return dict;
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& element : value.toList())
            plist_array_append_item(array, toNode(element));
        return array;
    }
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    default:
        throw std::invalid_argument("unsupported fixture value");
    }
}

template <typename Writer> QByteArray write(const QVariant& value, Writer writer)
{
    std::unique_ptr<void, decltype(&plist_free)> root(toNode(value), &plist_free);
    char* bytes = nullptr;
    uint32_t length = 0;
    writer(root.get(), &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    // libplist allocated this buffer; the result already holds its own copy.
    free(bytes);
    return result;
}

void appendBigEndian(QByteArray& out, uint64_t value, int width)
{
    // Most significant byte first: 0x1234 at width 2 is shifted by 8, then by 0, and appends 12
    // 34.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}
} // namespace

QByteArray xmlPropertyList(const QVariant& value)
{
    return write(value, plist_to_xml);
}

QByteArray binaryPropertyList(const QVariant& value)
{
    return write(value, plist_to_bin);
}

QByteArray nestedBinaryArrays(int depth)
{
    // References must be wide enough for the highest index, depth - 1. At depth 300 that is 299,
    // which takes two bytes.
    const int refSize = depth < 256 ? 1 : depth < 65536 ? 2 : 4;
    QByteArray out("bplist00");
    std::vector<uint64_t> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.push_back(uint64_t(out.size()));
        if (i == depth - 1) {
            out.append(char(0xA0)); // empty array
        } else {
            out.append(char(0xA1)); // array of one reference, to the next object
            appendBigEndian(out, uint64_t(i + 1), refSize);
        }
    }
    const uint64_t tableOffset = uint64_t(out.size());
    for (uint64_t offset : offsets)
        appendBigEndian(out, offset, 4);
    out.append(QByteArray(6, '\0'));
    out.append(char(4));
    out.append(char(refSize));
    appendBigEndian(out, uint64_t(depth), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

QByteArray rawBinaryPropertyList(const QList<QByteArray>& objects)
{
    QByteArray out("bplist00");
    QList<qsizetype> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(out.size());
        out.append(object);
    }
    const qsizetype tableOffset = out.size();
    // Each offset gets a single byte, so the last object has to start at 255 or lower.
    for (qsizetype offset : offsets)
        out.append(char(offset));
    out.append(QByteArray(6, '\0'));
    out.append(char(1)).append(char(1));
    appendBigEndian(out, uint64_t(objects.size()), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, uint64_t(tableOffset), 8);
    return out;
}

QByteArray sharedReferenceArrays(int levels, int fanOut)
{
    QList<QByteArray> objects;
    // The marker's low four bits hold the length, and 15 there means that a separate length
    // follows. With levels 2 and fanOut 3 the objects are A3 01 01 01, A3 02 02 02 and the integer
    // 1, which expand to nine integers.
    for (int level = 0; level < levels; ++level)
        objects.append(char(0xA0 | fanOut) + QByteArray(fanOut, char(level + 1)));
    objects.append(QByteArray("\x10\x01", 2));
    return rawBinaryPropertyList(objects);
}

QByteArray repeatedTextReferences(int references, int textBytes)
{
    QByteArray out("bplist00");
    const uint64_t rootOffset = uint64_t(out.size());
    out.append(char(0xAF)); // array, its length in the integer that follows
    out.append(char(0x12));
    appendBigEndian(out, uint64_t(references), 4);
    // One byte per element here, but textBytes each once expanded: 1,000 references to a
    // 1,000-byte text make a file of 2,060 bytes and a million bytes of text.
    out.append(QByteArray(references, char(1))); // every element is object 1
    const uint64_t textOffset = uint64_t(out.size());
    out.append(char(0x5F)); // ASCII text, its length in the integer that follows
    out.append(char(0x12));
    appendBigEndian(out, uint64_t(textBytes), 4);
    out.append(QByteArray(textBytes, 'a'));
    const uint64_t tableOffset = uint64_t(out.size());
    appendBigEndian(out, rootOffset, 4);
    appendBigEndian(out, textOffset, 4);
    out.append(QByteArray(6, '\0'));
    out.append(char(4));
    out.append(char(1));
    appendBigEndian(out, 2, 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}
