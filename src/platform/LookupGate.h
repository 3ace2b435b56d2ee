#pragma once

#include <condition_variable>
#include <mutex>

// A limit on how many threads do one kind of work at once. A thread that finds no room sleeps until
// another leaves: std::counting_semaphore spins and yields first, and that costs the CPU time such a
// limit is there to spare.
namespace platform {

class LookupGate
{
public:
    explicit LookupGate(int room);
    LookupGate(const LookupGate&) = delete;
    LookupGate& operator=(const LookupGate&) = delete;

    void enter();
    void leave();

    int room() const { return room_; }
    // Threads inside now.
    int inside();

private:
    const int room_;
    std::mutex mutex_;
    std::condition_variable left_;
    int inside_ = 0;
    int waiting_ = 0;
};

} // namespace platform
