// Work over a long range split between two threads, for the machines of two cores and more.
#pragma once

#include <cstddef>
#include <thread>

// Runs the work on the first and the second half of the range at once, each on its own thread;
// a short range is not worth a thread.
template <typename Work> void inTwoHalves(size_t count, Work work)
{
    constexpr size_t LeastForTwoThreads = 10000;
    if (count < LeastForTwoThreads) {
        work(0, count);
        return;
    }
    const size_t half = count / 2;
    std::thread secondHalf([&work, half, count] { work(half, count); });
    work(0, half);
    secondHalf.join();
}
