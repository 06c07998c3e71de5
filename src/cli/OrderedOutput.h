#pragma once

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace arealyx::cli {

// The batch's stdout and stderr in file order, written by the files' own threads as their rows
// are made. The file whose turn it is writes straight through, each piece flushed at once; a file
// further on holds what it writes until its turn, and once it holds more than holdBytes it waits
// for its turn, so no file's output piles up in memory. A file's stderr lines keep their place
// among the rows where the two streams meet.
class OrderedOutput {
public:
    OrderedOutput(int count, QByteArray separator, std::FILE* out = stdout, std::FILE* err = stderr,
                  std::int64_t holdBytes = std::int64_t(4) << 20);

    // File i's record begins: the separator goes before it when another record came first.
    void BeginRecord(int file);
    void Out(int file, const QByteArray& bytes);
    void Err(int file, const QByteArray& bytes);
    // File i has written everything; the files after it follow.
    void Finish(int file);

    // Outside any file: before the first starts or after the last is finished.
    void Direct(const QByteArray& bytes);
    // Whether any file began a record.
    bool AnyRecord();

    // "12 of 300 files done, 4.1 files/s, 1:11 left" on stderr: kept on one line of a terminal
    // and cleared before any other output is written (InPlace), or as lines of their own for a
    // log (Lines); silent when Off. A terminal's line changes at most every tenth of a second, a
    // log gets a line a second at most and the last one always.
    enum class ProgressStyle { Off, InPlace, Lines };
    void EnableProgress(ProgressStyle style);
    void ShowProgress(int finished, int count);
    void ClearProgress();

private:
    enum class Kind { Record, Out, Err };
    struct Piece {
        Kind kind;
        QByteArray bytes;
    };
    struct Held {
        std::vector<Piece> pieces;
        std::int64_t bytes = 0;
        bool finished = false;
    };

    // Called with the mutex held.
    void Emit(const Piece& piece);
    void Take(int file, Piece piece);
    void ClearProgressLocked();

    std::mutex mutex_;
    std::condition_variable turn_;
    std::vector<Held> held_;
    QByteArray separator_;
    std::FILE* out_;
    std::FILE* err_;
    std::int64_t holdBytes_;
    int head_ = 0; // the file whose turn it is
    bool anyRecord_ = false;
    ProgressStyle progressStyle_ = ProgressStyle::Off;
    bool progressShown_ = false; // a line stands in place on the terminal
    std::chrono::steady_clock::time_point progressStart_;
    std::chrono::steady_clock::time_point progressLast_;
    bool anyProgress_ = false;
};

// The progress line's text for `finished` of `count` files `elapsedSeconds` after the start:
// the rate and the time left once a file is done.
QByteArray ProgressText(int finished, int count, double elapsedSeconds);

} // namespace arealyx::cli
