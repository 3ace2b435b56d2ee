/*
 * Times how the property list parser copes with a small file that would grow huge if each
 * reference were expanded into its own copy. The same bytes are first parsed straight from memory,
 * then written as a launch agent into a temporary home and met by the login-items scan.
 */
#include "Bench.h"
#include "engine/Scanners.h"
#include "platform/PropertyList.h"
#include "platform/Services.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Writes the highest byte first: 258 with a width of 4 becomes 0, 0, 1, 2.
void appendBigEndian(QByteArray& out, uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// A binary list whose root array refers `references` times to one ASCII text of `textBytes` bytes.
QByteArray repeatedText(int references, int textBytes)
{
    // The result is 60 bytes plus one per reference and one per text byte. The defaults give 61020
    // bytes, yet 20000 copies of 40960 bytes would take 819200000.
    QByteArray out("bplist00");
    const uint64_t root = uint64_t(out.size());
    out.append(char(0xAF)).append(char(0x12));
    appendBigEndian(out, uint64_t(references), 4);
    // Each reference is the byte 1, the text's place in the offset table below, where the root
    // comes first.
    out.append(QByteArray(references, char(1)));
    const uint64_t text = uint64_t(out.size());
    out.append(char(0x5F)).append(char(0x12));
    appendBigEndian(out, uint64_t(textBytes), 4);
    out.append(QByteArray(textBytes, 'a'));
    const uint64_t table = uint64_t(out.size());
    appendBigEndian(out, root, 4);
    appendBigEndian(out, text, 4);
    // The trailer must agree with what was written above: offsets of 4 bytes, references of 1
    // byte, two objects, the root at index 0 and the start of the table.
    out.append(QByteArray(6, '\0')).append(char(4)).append(char(1));
    appendBigEndian(out, 2, 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

} // namespace

// plist-text REFERENCES BYTES: time to refuse (or read) a list that refers REFERENCES times to one text
// of BYTES bytes, parsed alone and as a launch agent of a login-items scan.
int benchPlistText(const std::vector<std::string>& arguments)
{
    const int references = arguments.size() > 0 ? std::stoi(arguments[0]) : 20000;
    const int textBytes = arguments.size() > 1 ? std::stoi(arguments[1]) : 40960;
    if (references < 1 || textBytes < 1) {
        std::fprintf(stderr, "usage: plist-text REFERENCES BYTES\n");
        return 2;
    }
    const QByteArray bytes = repeatedText(references, textBytes);
    auto start = std::chrono::steady_clock::now();
    const bool read = platform::parsePropertyList(bytes).has_value();
    std::printf("%d bytes, %s in %.3f ms\n", int(bytes.size()), read ? "read" : "refused",
                millisecondsSince(start));

    QTemporaryDir home;
    const std::filesystem::path root(home.path().toStdString());
    std::filesystem::create_directories(root / "Library/LaunchAgents");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scan reads it.
    std::ofstream(root / "Library/LaunchAgents/evil.plist", std::ios::binary)
        .write(bytes.constData(), bytes.size());
    // Has to come before the scan, which would otherwise not look in the temporary folder.
    platform::services().homeDirectory = [root] { return root; };
    start = std::chrono::steady_clock::now();
    const size_t agents = CleanerService::startupItems().size();
    std::printf("login items %zu in %.3f ms\n", agents, millisecondsSince(start));
    return 0;
}
