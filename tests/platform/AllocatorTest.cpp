#include "platform/Allocator.h"

#include <QtTest>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

size_t pageSize()
{
    return size_t(::sysconf(_SC_PAGESIZE));
}

// Pages of [data, data + bytes) the system holds in memory now.
size_t residentPages(void* data, size_t bytes)
{
    std::vector<unsigned char> resident(bytes / pageSize());
    if (::mincore(data, bytes, resident.data()) != 0)
        return 0;
    size_t count = 0;
    for (unsigned char page : resident)
        count += page & 1;
    return count;
}

} // namespace

class AllocatorTest : public QObject
{
    Q_OBJECT

private slots:
    // What a buffer holds survives, wherever it starts and ends within its pages.
    void populatingKeepsTheContents_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("pages");
        QTest::newRow("one byte") << 100 << 0;
        QTest::newRow("inside one page") << 8 << 1;
        QTest::newRow("page aligned") << 0 << 5;
        QTest::newRow("across pages, unaligned") << 3000 << 7;
    }

    void populatingKeepsTheContents()
    {
        QFETCH(int, offset);
        QFETCH(int, pages);
        const size_t bytes = pages == 0 ? 1 : size_t(pages) * pageSize() - 17;
        std::vector<unsigned char> buffer(size_t(offset) + bytes + 2 * pageSize());
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = static_cast<unsigned char>(i * 7 + 3);
        const std::vector<unsigned char> before = buffer;
        platform::populateForWriting(buffer.data() + offset, bytes);
        QVERIFY(buffer == before);
    }

    // Untouched memory is in place after the call, before any write to it.
    void populatingMakesThePagesPresent()
    {
#if !defined(MADV_POPULATE_WRITE)
        QSKIP("the system has no way to make pages present ahead of their writes");
#endif
        const size_t pages = 64;
        const size_t bytes = pages * pageSize();
        void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(memory != MAP_FAILED);
        QCOMPARE(residentPages(memory, bytes), size_t(0));
        // From the middle of the first page to the middle of the last: the pages wholly inside.
        platform::populateForWriting(static_cast<char*>(memory) + pageSize() / 2, bytes - pageSize());
        QCOMPARE(residentPages(memory, bytes), pages - 2);
        ::munmap(memory, bytes);
    }
};

QTEST_GUILESS_MAIN(AllocatorTest)
#include "AllocatorTest.moc"
