/*
 * Merges what several threads write into one stream in file order. Pieces come in through
 * BeginRecord, Out and Err, and Take decides under the mutex whether a piece is written by Emit at
 * once, queued, or made to wait. Finish moves the turn on, writes the queues it reaches and wakes
 * the waiting threads. It has to be called for each file, failed ones too: a missing call leaves
 * later output queued and its threads blocked.
 */
#include "cli/OrderedOutput.h"

#include <QString>
#include <cmath>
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
        // A record piece carries no bytes, it marks where a separator may go. Pieces arrive here
        // in file order, so records from files 0 and 2 with none from 1 get one separator between
        // them.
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
    // A sum equal to the limit is still held: at the default 4194304, a file holding 4194300 bytes
    // may queue 4 more but waits with 5.
    if (file != head_ && held.bytes + piece.bytes.size() > holdBytes_) {
        // Past what a file may hold: it waits, its memory still counted as its own.
        turn_.wait(lock, [&] { return head_ == file; });
    }
    // Taken after a wait too. Finish has by then written this file's queue under the same lock, so
    // the piece follows what was made before it.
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
            // If 0 finishes while 1 and 2 are done and 3 is at work, the queues of 1, 2 and 3 are
            // written and the head stays at 3.
            ++head_;
            if (head_ == int(held_.size())) break;
            Held& next = held_[std::size_t(head_)];
            for (const Piece& piece : next.pieces)
                Emit(piece);
            next.pieces = {};
            next.bytes = 0;
        }
    }
    // Threads waiting for different turns share this condition, so waking just one could pick a
    // thread whose turn has not come.
    turn_.notify_all();
}

void OrderedOutput::Direct(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return;
    const std::lock_guard lock(mutex_);
    // Written as Out, so a header does not count as a record and draws no separator after it.
    Emit({Kind::Out, bytes});
}

bool OrderedOutput::AnyRecord()
{
    const std::lock_guard lock(mutex_);
    return anyRecord_;
}

void OrderedOutput::EnableProgress(ProgressStyle style)
{
    progressStyle_ = style;
    progressStart_ = std::chrono::steady_clock::now();
}

void OrderedOutput::ShowProgress(int finished, int count)
{
    if (progressStyle_ == ProgressStyle::Off) return;
    using namespace std::chrono;
    const auto now = steady_clock::now();
    const bool inPlace = progressStyle_ == ProgressStyle::InPlace;
    // More often would only cost the terminal's time; a log needs far less.
    const auto interval = inPlace ? milliseconds(100) : milliseconds(1000);
    const bool last = finished >= count;
    if (anyProgress_ && now - progressLast_ < interval && !(last && !inPlace)) return;
    anyProgress_ = true;
    progressLast_ = now;
    const QByteArray text =
        ProgressText(finished, count, duration<double>(now - progressStart_).count());
    const std::lock_guard lock(mutex_);
    std::fflush(out_);
    if (inPlace) {
        std::fputs("\r\033[K", err_);
        std::fputs(text.constData(), err_);
        progressShown_ = true;
    } else {
        std::fprintf(err_, "arealyx-cli: %s\n", text.constData());
    }
    std::fflush(err_);
}

void OrderedOutput::ClearProgress()
{
    const std::lock_guard lock(mutex_);
    ClearProgressLocked();
}

// 12 of 300 files after 3 seconds is 4 files/s, and 288 / 4 leaves 72 seconds, shown as 1:12. From
// 10 files/s on three figures are used, since two would turn 123 into 1.2e+02.
QByteArray ProgressText(int finished, int count, double elapsedSeconds)
{
    QString text = QStringLiteral("%1 of %2 files done").arg(finished).arg(count);
    if (finished <= 0 || elapsedSeconds <= 0) return text.toUtf8();
    const double rate = finished / elapsedSeconds;
    // Two figures are all a rate that drifts from file to file can tell.
    text += QStringLiteral(", %1 files/s").arg(QString::number(rate, 'g', rate < 10 ? 2 : 3));
    if (finished >= count) return text.toUtf8();
    // Rounded up, so the time does not read 0:00 while files remain. 3725 seconds split into 1, 2
    // and 5, shown as 1:02:05.
    const auto left = static_cast<long long>(std::ceil((count - finished) / rate));
    const long long hours = left / 3600;
    const long long minutes = left / 60 % 60;
    const long long seconds = left % 60;
    const QString clock =
        hours > 0 ? QStringLiteral("%1:%2:%3")
                        .arg(hours)
                        .arg(minutes, 2, 10, QLatin1Char('0'))
                        .arg(seconds, 2, 10, QLatin1Char('0'))
                  : QStringLiteral("%1:%2").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'));
    return (text + QStringLiteral(", %1 left").arg(clock)).toUtf8();
}

} // namespace arealyx::cli
