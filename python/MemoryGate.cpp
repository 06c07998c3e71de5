#include "MemoryGate.h"

#include "core/batch/MemoryBudget.h"
#include "core/image/PictureMemory.h"

namespace arealyx::python {

void MemoryGate::Enter(std::int64_t cost, std::int64_t budget)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    freed_.wait(lock,
                [&] { return serving_ == ticket && MayStart(cost, inUse_, running_, budget); });
    ++serving_;
    ++running_;
    inUse_ += cost;
    // A picture buffer kept for later is given up rather than held beyond the budget.
    TrimSparePicture(budget - inUse_);
    lock.unlock();
    freed_.notify_all();
}

void MemoryGate::Leave(std::int64_t cost)
{
    {
        const std::lock_guard lock(mutex_);
        --running_;
        inUse_ -= cost;
    }
    freed_.notify_all();
}

MemoryGate& ProcessMemoryGate()
{
    static MemoryGate gate;
    return gate;
}

} // namespace arealyx::python
