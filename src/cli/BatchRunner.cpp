#include "cli/BatchRunner.h"

#include "core/batch/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace arealyx::cli {

int RunInOrder(int count, int threads, const BatchMemory& memory,
               const std::function<FileOutcome(int)>& work,
               const std::function<void(int, const FileOutcome&)>& done,
               const std::function<void(int, int)>& progress, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    // A signal handler cannot wake a waiting thread: the waits look at the flag this often.
    constexpr auto kStopCheck = std::chrono::milliseconds(100);
    // Held by pointer, so a finished outcome changes hands without copying its figures.
    std::vector<std::unique_ptr<FileOutcome>> outcomes(static_cast<std::size_t>(count));
    std::mutex mutex;
    std::condition_variable ready;
    std::condition_variable memoryFreed;
    std::atomic<int> next{0};
    int finished = 0;
    int nextToStart = 0;
    int running = 0;
    std::int64_t inUse = 0;

    // Each thread takes the next file when it is free, so a slow file does not hold up others.
    // Files start in their order, so a large one waiting for memory is not passed for ever by
    // small ones.
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) {
            const std::int64_t cost = memory.cost(i);
            {
                std::unique_lock lock(mutex);
                while (!stopped() &&
                       !(nextToStart == i && MayStart(cost, inUse, running, memory.budget)))
                    memoryFreed.wait_for(lock, kStopCheck);
                if (stopped()) {
                    ready.notify_one();
                    return;
                }
                ++nextToStart;
                ++running;
                inUse += cost;
                if (memory.trim) memory.trim(memory.budget - inUse);
            }
            memoryFreed.notify_all();
            auto outcome = std::make_unique<FileOutcome>(work(i));
            const std::lock_guard lock(mutex);
            outcomes[std::size_t(i)] = std::move(outcome);
            ++finished;
            --running;
            inUse -= cost;
            ready.notify_one();
            memoryFreed.notify_all();
        }
    };
    std::vector<std::jthread> pool;
    for (int t = 0; t < std::max(1, std::min(threads, count)); ++t)
        pool.emplace_back(worker);

    int shownFinished = 0;
    int i = 0;
    while (i < count) {
        std::unique_ptr<FileOutcome> outcome;
        int nowFinished = 0;
        {
            std::unique_lock lock(mutex);
            // Once stopped, a file that never started has nothing to hand over.
            const auto abandoned = [&] { return stopped() && i >= nextToStart; };
            while (outcomes[std::size_t(i)] == nullptr && finished <= shownFinished && !abandoned())
                ready.wait_for(lock, kStopCheck);
            if (outcomes[std::size_t(i)] == nullptr && abandoned()) break;
            nowFinished = finished;
            outcome = std::move(outcomes[std::size_t(i)]);
        }
        if (nowFinished > shownFinished) {
            shownFinished = nowFinished;
            progress(nowFinished, count);
        }
        if (outcome) done(i++, *outcome);
    }
    return i;
}

} // namespace arealyx::cli
