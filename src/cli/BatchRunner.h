#pragma once

#include "core/job/MeasureJob.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace arealyx::cli {

// What became of one file: its result, or the one-line message of why it has none.
struct FileOutcome {
    std::optional<MeasureJobResult> result;
    QString error;
    bool interrupted = false; // stopped by an interruption of the run: neither done nor failed
};

// How much memory the files of a batch may take at once, and what file i may take at its peak.
struct BatchMemory {
    std::int64_t budget = 0;
    std::function<std::int64_t(int)> cost;
    // Told the room the running files leave each time one starts, so memory kept for later
    // (a cached picture buffer) is given up rather than held beyond the budget. May be empty.
    std::function<void(std::int64_t room)> trim;
};

// Runs work(i) for every i in [0, count) on up to `threads` threads at once, starting the files in
// increasing i, each only when its cost fits in what the running ones leave of the budget (or
// when nothing else runs). On the calling thread, done(i, outcome) is called in increasing i as
// soon as outcome i and all before it are ready, and progress(finished, count) whenever more
// files have finished. Once *stop is set (it may be set from a signal handler) no further file
// starts; the files at work are finished and handed to done. Returns how many files were handed
// to done. work and cost must not throw.
int RunInOrder(int count, int threads, const BatchMemory& memory,
               const std::function<FileOutcome(int)>& work,
               const std::function<void(int, const FileOutcome&)>& done,
               const std::function<void(int, int)>& progress,
               const std::atomic<bool>* stop = nullptr);

} // namespace arealyx::cli
