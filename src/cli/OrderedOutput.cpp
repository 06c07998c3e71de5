#include "cli/OrderedOutput.h"

#include <utility>

namespace arealyx::cli {

OrderedOutput::OrderedOutput(int count, QByteArray separator, std::FILE* out, std::FILE* err,
                             std::int64_t holdBytes)
    : held_(static_cast<std::size_t>(std::max(count, 0))), separator_(std::move(separator)),
      out_(out), err_(err), holdBytes_(holdBytes)
{
}

void OrderedOutput::ClearProgressLocked()
{
    if (!progressShown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    progressShown_ = false;
}

void OrderedOutput::Emit(const Piece& piece)
{
    ClearProgressLocked();
    switch (piece.kind) {
    case Kind::Record:
        if (anyRecord_)
            std::fwrite(separator_.constData(), 1, std::size_t(separator_.size()), out_);
        anyRecord_ = true;
        break;
    case Kind::Out:
        std::fwrite(piece.bytes.constData(), 1, std::size_t(piece.bytes.size()), out_);
        break;
    case Kind::Err:
        std::fflush(out_); // the line lands after the rows before it where both streams meet
        std::fwrite(piece.bytes.constData(), 1, std::size_t(piece.bytes.size()), err_);
        std::fflush(err_);
        break;
    }
    // A killed run keeps every row that was written.
    std::fflush(out_);
}

void OrderedOutput::Take(int file, Piece piece)
{
    std::unique_lock lock(mutex_);
    Held& held = held_[std::size_t(file)];
    if (file != head_ && held.bytes + piece.bytes.size() > holdBytes_) {
        // Past what a file may hold: it waits, its memory still counted as its own.
        turn_.wait(lock, [&] { return head_ == file; });
    }
    if (file == head_) {
        Emit(piece);
        return;
    }
    held.bytes += piece.bytes.size();
    held.pieces.push_back(std::move(piece));
}

void OrderedOutput::BeginRecord(int file)
{
    Take(file, {Kind::Record, {}});
}

void OrderedOutput::Out(int file, const QByteArray& bytes)
{
    if (!bytes.isEmpty()) Take(file, {Kind::Out, bytes});
}

void OrderedOutput::Err(int file, const QByteArray& bytes)
{
    if (!bytes.isEmpty()) Take(file, {Kind::Err, bytes});
}

void OrderedOutput::Finish(int file)
{
    {
        const std::lock_guard lock(mutex_);
        held_[std::size_t(file)].finished = true;
        if (file != head_) return;
        // The turn passes on: each following file's held output is written, up to the first one
        // still at work, which then writes straight through.
        while (head_ < int(held_.size()) && held_[std::size_t(head_)].finished) {
            ++head_;
            if (head_ == int(held_.size())) break;
            Held& next = held_[std::size_t(head_)];
            for (const Piece& piece : next.pieces)
                Emit(piece);
            next.pieces = {};
            next.bytes = 0;
        }
    }
    turn_.notify_all();
}

void OrderedOutput::Direct(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return;
    const std::lock_guard lock(mutex_);
    Emit({Kind::Out, bytes});
}

bool OrderedOutput::AnyRecord()
{
    const std::lock_guard lock(mutex_);
    return anyRecord_;
}

void OrderedOutput::ShowProgress(int finished, int count)
{
    if (!progressEnabled_) return;
    const std::lock_guard lock(mutex_);
    std::fflush(out_);
    std::fprintf(err_, "\r%d of %d files done", finished, count);
    std::fflush(err_);
    progressShown_ = true;
}

void OrderedOutput::ClearProgress()
{
    const std::lock_guard lock(mutex_);
    ClearProgressLocked();
}

} // namespace arealyx::cli
