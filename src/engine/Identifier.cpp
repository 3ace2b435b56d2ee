#include "engine/Identifier.h"

#include <QByteArrayView>
#include <QRandomGenerator>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>

// QUuid::createUuid() draws every identifier from the system's random source, which costs about a
// microsecond each here and adds up over a trash of many entries. A generator per thread, seeded once
// from that source, is as unique for identifiers that never leave the process.
Identifier newIdentifier()
{
    thread_local std::mt19937_64 generator = [] {
        std::array<quint32, 8> seed;
        QRandomGenerator::system()->fillRange(seed.data(), qsizetype(seed.size()));
        std::seed_seq sequence(seed.begin(), seed.end());
        return std::mt19937_64(sequence);
    }();
    const std::array<uint64_t, 2> words{generator(), generator()};
    std::array<char, 16> bytes;
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4: random
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // the RFC 4122 variant
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
