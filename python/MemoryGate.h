#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace arealyx::python {

// The memory budget of every measurement at work in this process, whichever thread or call
// started it (a Dask worker runs several tasks at once): a file starts when its cost fits in what
// the running ones leave, or when nothing else runs; files start in the order they asked, so a
// large one is never passed for ever by small ones.
class MemoryGate {
public:
    // Blocks until the file may start, then counts `cost` bytes as taken.
    void Enter(std::int64_t cost, std::int64_t budget);
    void Leave(std::int64_t cost);

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
    int running_ = 0;
    std::int64_t inUse_ = 0;
};

// The process's one gate.
MemoryGate& ProcessMemoryGate();

// Holds a file's place in the gate for as long as it is worked on.
class GatePass {
public:
    GatePass(std::int64_t cost, std::int64_t budget) : cost_(cost)
    {
        ProcessMemoryGate().Enter(cost, budget);
    }
    ~GatePass() { ProcessMemoryGate().Leave(cost_); }
    GatePass(const GatePass&) = delete;
    GatePass& operator=(const GatePass&) = delete;

private:
    std::int64_t cost_;
};

} // namespace arealyx::python
