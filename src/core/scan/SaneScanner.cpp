/*
 * Drives a scanner through libsane, loaded at run time, and turns what it sends into a picture in
 * memory or a BMP file. Each public call that needs the library builds its own session, which
 * loads and initialises libsane and unloads it on the way out, so nothing is kept between calls.
 * An acquisition opens the device, reads its resolutions, refuses a page that is announced as too
 * large, collects one to three raw frames, and only then converts them to RGB32 pixels. Failures
 * come back as an AcquireResult, with the details in an AcquireFailure. The order session, device,
 * frames matters: the device guard calls through the session's function pointers, so it must be
 * destroyed first.
 */
#include "core/scan/SaneScanner.h"
#include "core/scan/SaneFrames.h"
#include "core/scan/ScanSize.h"

#include "core/Rounding.h"
#include "core/UserError.h"
#include "core/image/BmpFile.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QSaveFile>
#include <dlfcn.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace arealyx {

namespace {

// The entry points of libsane, resolved at run time.
struct SaneApi {
    // The pointers below point into this library's code, so none may be called after the handle is
    // closed.
    void* handle = nullptr;
    SANE_Status (*init)(SANE_Int*, SANE_Auth_Callback) = nullptr;
    void (*exit)() = nullptr;
    SANE_Status (*getDevices)(const SANE_Device***, SANE_Bool) = nullptr;
    SANE_Status (*open)(SANE_String_Const, SANE_Handle*) = nullptr;
    void (*close)(SANE_Handle) = nullptr;
    const SANE_Option_Descriptor* (*getOption)(SANE_Handle, SANE_Int) = nullptr;
    SANE_Status (*controlOption)(SANE_Handle, SANE_Int, SANE_Action, void*, SANE_Int*) = nullptr;
    SANE_Status (*start)(SANE_Handle) = nullptr;
    SANE_Status (*getParameters)(SANE_Handle, SANE_Parameters*) = nullptr;
    SANE_Status (*read)(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*) = nullptr;
    void (*cancel)(SANE_Handle) = nullptr;
    SANE_String_Const (*strstatus)(SANE_Status) = nullptr;
};

// Casts the symbol's address to whatever function type the target member has, so a member declared
// with the wrong signature would still build and go wrong only when called. False means the
// library lacks the symbol, and the target is then null.
template <typename F> bool Resolve(void* handle, const char* name, F& target)
{
    target = reinterpret_cast<F>(dlsym(handle, name));
    return target != nullptr;
}

// A loaded and initialised library for the length of one call; unloaded when it goes out of scope.
class SaneSession {
public:
    // Does not throw when the library is missing or incomplete: callers must ask ready() before
    // they call anything through api().
    SaneSession()
    {
        const QByteArray name = SaneScanner::LibraryName().toLocal8Bit();
        // RTLD_NOW binds the library's own dependencies here, so one that cannot be met shows as a
        // null handle instead of stopping the program in a later call. RTLD_LOCAL keeps its
        // symbols out of the lookup for libraries loaded afterwards.
        api_.handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (api_.handle == nullptr) return;
        // The chain stops at the first missing symbol and leaves the later pointers null, which is
        // why a partly resolved table is not used.
        const bool complete = Resolve(api_.handle, "sane_init", api_.init) &&
                              Resolve(api_.handle, "sane_exit", api_.exit) &&
                              Resolve(api_.handle, "sane_get_devices", api_.getDevices) &&
                              Resolve(api_.handle, "sane_open", api_.open) &&
                              Resolve(api_.handle, "sane_close", api_.close) &&
                              Resolve(api_.handle, "sane_get_option_descriptor", api_.getOption) &&
                              Resolve(api_.handle, "sane_control_option", api_.controlOption) &&
                              Resolve(api_.handle, "sane_start", api_.start) &&
                              Resolve(api_.handle, "sane_get_parameters", api_.getParameters) &&
                              Resolve(api_.handle, "sane_read", api_.read) &&
                              Resolve(api_.handle, "sane_cancel", api_.cancel) &&
                              Resolve(api_.handle, "sane_strstatus", api_.strstatus);
        SANE_Int version = 0;
        // sane_init runs only with a complete table, so a session that was initialised surely has
        // the sane_exit that its destructor needs. The null callback means no way to answer a
        // backend that asks for a password.
        ready_ = complete && api_.init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneSession()
    {
        // An exit belongs only to an init that succeeded, and it has to come before dlclose, which
        // takes away the code it runs.
        if (ready_) api_.exit();
        if (api_.handle != nullptr) dlclose(api_.handle);
    }
    // A copy would run exit and dlclose a second time on the same handle.
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    bool ready() const { return ready_; }
    const SaneApi& api() const { return api_; }

private:
    SaneApi api_;
    bool ready_ = false;
};

// An open device, closed (and its scan cancelled) when it goes out of scope.
class SaneDevice {
public:
    // Keeps a reference to the table, not a copy: the session that owns it must outlive this
    // object. Takes over the handle, so nobody else may close it.
    SaneDevice(const SaneApi& api, SANE_Handle handle) : api_(api), handle_(handle) {}
    ~SaneDevice()
    {
        if (handle_ == nullptr) return;
        // Cancelling first ends a scan that an early return left running; after the close the
        // handle is no longer valid.
        api_.cancel(handle_);
        api_.close(handle_);
    }
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    SANE_Handle handle() const { return handle_; }

private:
    const SaneApi& api_;
    SANE_Handle handle_ = nullptr;
};

// The option of that name, or nullptr with its number 0 when the device has none.
const SANE_Option_Descriptor* FindOption(const SaneApi& api, SANE_Handle device,
                                         const char* optionName, SANE_Int& number)
{
    // Option 0 holds the number of options, so the search starts at 1 and ends at the first number
    // for which the device gives no descriptor. Options without a name are passed over, as strcmp
    // cannot take a null pointer.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* option = api.getOption(device, i);
        if (option == nullptr) break;
        if (option->name != nullptr && std::strcmp(option->name, optionName) == 0) {
            number = i;
            return option;
        }
    }
    number = 0;
    return nullptr;
}

// SANE's fixed type keeps 16 bits of fraction: 300 dpi arrives as 19660800, which is 300 x 65536,
// and comes out as 300. An integer option already holds dots per inch.
int WordToDpi(const SANE_Option_Descriptor& option, SANE_Word value)
{
    return option.type == SANE_TYPE_FIXED ? RoundInt(SANE_UNFIX(value)) : value;
}

// The resolution the device will scan at, in dots per inch (0 when it has no such option), and
// the values it offers.
int ReadResolution(const SaneApi& api, SANE_Handle device, const char* optionName,
                   ResolutionChoices* choices = nullptr)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* option = FindOption(api, device, optionName, number);
    // The value is read into a single SANE_Word below, so only a numeric option of at least that
    // size is accepted.
    if (option == nullptr || option->size < static_cast<SANE_Int>(sizeof(SANE_Word)) ||
        (option->type != SANE_TYPE_FIXED && option->type != SANE_TYPE_INT))
        return 0;
    SANE_Word value = 0;
    if (api.controlOption(device, number, SANE_ACTION_GET_VALUE, &value, nullptr) !=
        SANE_STATUS_GOOD)
        return 0;
    // Reached only once the current value has been read: whenever the result is 0 for a failure,
    // the caller's choices are left as they were.
    if (choices != nullptr) {
        if (option->constraint_type == SANE_CONSTRAINT_RANGE && option->constraint.range) {
            const SANE_Range& range = *option->constraint.range;
            // The lower end is raised to 1, so a range that starts at 0 does not offer a
            // resolution of nothing. A step of 0 stays 0.
            choices->min = std::max(1, WordToDpi(*option, range.min));
            choices->max = WordToDpi(*option, range.max);
            choices->quant = std::max(0, WordToDpi(*option, range.quant));
        } else if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST &&
                   option->constraint.word_list) {
            // The first word is the number of values that follow, not a value: 3, 75, 150, 300
            // offers 75, 150 and 300.
            const SANE_Word* list = option->constraint.word_list;
            for (SANE_Word i = 1; i <= list[0]; ++i)
                choices->list.push_back(WordToDpi(*option, list[i]));
        }
    }
    return WordToDpi(*option, value);
}

QString StatusText(const SaneApi& api, SANE_Status status)
{
    // A status the library has no text for is shown as its number.
    const char* text = api.strstatus(status);
    return text != nullptr ? QString::fromLocal8Bit(text) : QString::number(int(status));
}

// Stops a page halfway. SANE's thread helper stops a backend's reader thread with an asynchronous
// pthread_cancel, which must not strike it while it sets up (inside malloc, it would leave the
// allocator locked for the whole program): the caller cancels only once data has arrived, which
// the reader sends after its set-up. Reads after the cancel only collect the backend's answer.
AcquireResult CancelFrame(const SaneApi& api, SANE_Handle device, std::vector<unsigned char>& chunk,
                          AcquireResult result)
{
    // The result to report is passed in and handed back unchanged, so a caller can stop and return
    // in one statement. What the reads below bring overwrites the chunk and is dropped; at most 64
    // of them are made, so a backend that keeps sending cannot hold the program here.
    api.cancel(device);
    for (int i = 0; i < 64; ++i) {
        SANE_Int got = 0;
        if (api.read(device, chunk.data(), static_cast<SANE_Int>(chunk.size()), &got) !=
            SANE_STATUS_GOOD)
            break;
    }
    return result;
}

// Reads one frame; NoImage when the device stops with an error or the user cancels.
AcquireResult ReadFrame(const SaneApi& api, SANE_Handle device, SaneFrame& frame,
                        const std::function<bool()>& cancelled, AcquireFailure& failure)
{
    // Asked after the start of the frame, when SANE's parameters are exact and no longer an
    // estimate.
    const SANE_Status got = api.getParameters(device, &frame.parameters);
    if (got != SANE_STATUS_GOOD) {
        failure.status = StatusText(api, got);
        return AcquireResult::NoImage;
    }
    const SANE_Parameters& p = frame.parameters;
    // Both numbers are divisors further down, the width in the limit and the line's bytes in the
    // count of lines.
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0) return AcquireResult::NoImage;
    // A page of unknown length (a hand scanner) stops at the largest picture's number of lines.
    const std::int64_t limit =
        kMaxPicturePixels / p.pixels_per_line * std::int64_t{p.bytes_per_line};
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        // A cancel wished for before the first bytes is not acted on yet: the loop goes on reading
        // until some have arrived, and stops on the next round.
        if (cancelled && cancelled() && !frame.bytes.empty())
            return CancelFrame(api, device, chunk, AcquireResult::NoImage);
        SANE_Int got = 0;
        const SANE_Status status =
            api.read(device, chunk.data(), static_cast<SANE_Int>(chunk.size()), &got);
        // The normal end of a frame, not of the page: whether more frames follow is for the caller
        // to see in last_frame.
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD) {
            // After the user's cancel an error from the device is expected, so it is not reported
            // as the reason.
            if (!(cancelled && cancelled())) failure.status = StatusText(api, status);
            return AcquireResult::NoImage;
        }
        // Tested before the chunk is added, so the stored bytes never pass the limit.
        if (static_cast<std::int64_t>(frame.bytes.size()) + got > limit)
            return CancelFrame(api, device, chunk, AcquireResult::MemoryFailed);
        frame.bytes.insert(frame.bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    // Whole division drops an unfinished last line: 1000 bytes at 300 a line make 3 lines. A frame
    // without one whole line counts as no image.
    frame.lines = static_cast<int>(frame.bytes.size() / static_cast<std::size_t>(p.bytes_per_line));
    return frame.lines > 0 ? AcquireResult::Written : AcquireResult::NoImage;
}

// The sample of channel c (0 for grey) of pixel x in a line, scaled to 8 bits.
int Sample(const unsigned char* line, const SANE_Parameters& p, int x, int channels, int c)
{
    switch (p.depth) {
    case 1: {
        // One bit per sample, most significant first, the channels of a pixel side by side.
        const int bit = x * channels + c;
        // For x = 3, three channels and c = 1 the bit is 10: byte 1, shifted down by 5.
        const bool set = ((line[bit / 8] >> (7 - bit % 8)) & 1) != 0;
        // Only grey line art calls a set bit black; in colour frames it is full intensity.
        return set == (p.format == SANE_FRAME_GRAY) ? 0 : 255;
    }
    case 8:
        return line[x * channels + c];
    case 16: {
        // Samples come in the machine's byte order; the high byte carries the 8 bits kept.
        std::uint16_t value = 0;
        // Copied byte by byte because the line may start at an odd address, where a 16-bit read is
        // not allowed on every machine.
        std::memcpy(&value, line + 2 * (x * channels + c), 2);
        return value >> 8;
    }
    default:
        return 0;
    }
}

} // namespace

AcquireResult BuildScanPicture(const std::vector<SaneFrame>& frames, Picture& picture)
{
    if (frames.empty()) return AcquireResult::NoImage;
    const SANE_Parameters& first = frames.front().parameters;
    const int width = first.pixels_per_line;
    int height = frames.front().lines;
    // The shortest frame sets the height, so colour passes that differ by a few lines still give a
    // picture and no pass is read past its end.
    for (const SaneFrame& f : frames)
        height = std::min(height, f.lines);
    if (first.depth != 1 && first.depth != 8 && first.depth != 16) return AcquireResult::NoImage;
    const int channels = first.format == SANE_FRAME_RGB ? 3 : 1;
    for (const SaneFrame& f : frames) {
        // A frame whose lines cannot hold their samples would be read past its end.
        const SANE_Parameters& p = f.parameters;
        // Compared in bits, and in 64 bits so that wide lines do not overflow: 10 pixels of 1-bit
        // RGB need 30 bits, so 4 bytes a line pass and 3 do not.
        if (p.pixels_per_line != width || p.depth != first.depth || f.lines < 0 ||
            std::int64_t{p.bytes_per_line} * 8 < std::int64_t{width} * channels * p.depth ||
            f.bytes.size() < std::size_t(f.lines) * std::size_t(p.bytes_per_line))
            return AcquireResult::NoImage;
    }
    try {
        CheckPictureSize(width, height, QStringLiteral("scan"));
        picture.pixels = NewPicturePixels(width, height, QStringLiteral("scan"));
    } catch (const UserError&) {
        return AcquireResult::MemoryFailed;
    } catch (const std::bad_alloc&) {
        return AcquireResult::MemoryFailed;
    }
    const bool rgbFrame = first.format == SANE_FRAME_RGB;
    const bool grey = first.format == SANE_FRAME_GRAY;
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.pixels.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Starts black, so a colour for which no frame came stays 0.
            int rgb[3] = {0, 0, 0};
            if (grey) {
                const int v = Sample(frames[0].bytes.data() + std::size_t(y) * first.bytes_per_line,
                                     first, x, 1, 0);
                rgb[0] = rgb[1] = rgb[2] = v;
            } else if (rgbFrame) {
                const unsigned char* line =
                    frames[0].bytes.data() + std::size_t(y) * first.bytes_per_line;
                for (int c = 0; c < 3; ++c)
                    rgb[c] = Sample(line, first, x, 3, c);
            } else {
                // Three-pass scanners send red, green and blue as separate frames.
                for (const SaneFrame& f : frames) {
                    // Red, green and blue have consecutive format codes, so the difference is the
                    // index into rgb and the passes may arrive in any sequence. Any other format
                    // falls outside 0 to 2 and is left out.
                    const int c = f.parameters.format - SANE_FRAME_RED;
                    if (c < 0 || c > 2) continue;
                    rgb[c] = Sample(f.bytes.data() + std::size_t(y) * f.parameters.bytes_per_line,
                                    f.parameters, x, 1, 0);
                }
            }
            out[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    // The pixels are RGB32 in each case; the format records what they amount to. 16-bit grey
    // becomes 8 because Sample kept only the high byte, and colour of any depth becomes 24.
    if (grey && first.depth == 1) {
        picture.format = {1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    } else if (grey) {
        picture.format = {8, GreyPalette()};
    } else {
        picture.format = {24, {}};
    }
    return AcquireResult::Written;
}

QString SaneScanner::LibraryName()
{
    // An unset variable and an empty one both lead to the usual library name.
    const QString custom = qEnvironmentVariable("AREALYX_SANE_LIBRARY");
    return custom.isEmpty() ? QStringLiteral("libsane.so.1") : custom;
}

bool SaneScanner::ManagerPresent()
{
    // Loads and initialises the library and lets it go again at the end of the statement, so the
    // answer costs a full start. It says nothing about whether a device is connected.
    return SaneSession().ready();
}

QList<ScanSource> SaneScanner::Sources()
{
    // Stays empty when the library or the listing fails, which a caller cannot tell from having no
    // devices.
    QList<ScanSource> sources;
    SaneSession session;
    if (!session.ready()) return sources;
    const SANE_Device** devices = nullptr;
    if (session.api().getDevices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || devices == nullptr)
        return sources;
    // The array ends with a null pointer and belongs to the library; the strings are copied into
    // QStrings before the session ends.
    for (int i = 0; devices[i] != nullptr; ++i) {
        const SANE_Device* d = devices[i];
        // The three texts are put in by one call, so a percent sign and digit in a vendor's name
        // is not taken for a place to fill.
        const QString description =
            QStringLiteral("%1 %2 (%3)")
                .arg(QString::fromLocal8Bit(d->vendor), QString::fromLocal8Bit(d->model),
                     QString::fromLocal8Bit(d->type));
        sources.append({QString::fromLocal8Bit(d->name), description});
    }
    return sources;
}

AcquireResult SaneScanner::AcquirePicture(const QString& device, Picture& picture, int& dpiX,
                                          int& dpiY, const std::function<bool()>& cancelled,
                                          AcquireFailure* failure)
{
    AcquireFailure ignored;
    // Without a caller's object the details go to a local one, so the code below can write them
    // unconditionally. The reset clears what an earlier attempt left in a reused object.
    AcquireFailure& why = failure != nullptr ? *failure : ignored;
    why = {};
    SaneSession session;
    if (!session.ready()) return AcquireResult::NoImage;
    const SaneApi& api = session.api();

    QByteArray name = device.toLocal8Bit();
    if (name.isEmpty()) {
        const SANE_Device** devices = nullptr;
        const SANE_Status listed = api.getDevices(&devices, SANE_FALSE);
        if (listed != SANE_STATUS_GOOD) why.status = StatusText(api, listed);
        if (listed != SANE_STATUS_GOOD || devices == nullptr || devices[0] == nullptr) {
            // True only when the listing itself worked but was empty; a failed listing is told by
            // its status instead.
            why.noDevice = why.status.isEmpty();
            return AcquireResult::NoImage;
        }
        // Copied, since the list belongs to the library and need not outlast its next listing.
        name = devices[0]->name;
    }
    SANE_Handle handle = nullptr;
    const SANE_Status opened = api.open(name.constData(), &handle);
    if (opened != SANE_STATUS_GOOD) {
        why.status = StatusText(api, opened);
        return AcquireResult::NoImage;
    }
    // From here every return cancels and closes the device. Declared after the session, it is
    // destroyed before it, while the library is still loaded.
    SaneDevice open(api, handle);

    ResolutionChoices choices;
    // The common resolution is asked for first: only when it gives nothing are the offered values
    // taken from the horizontal option.
    const int both = ReadResolution(api, open.handle(), SANE_NAME_SCAN_RESOLUTION, &choices);
    const int x = ReadResolution(api, open.handle(), SANE_NAME_SCAN_X_RESOLUTION,
                                 both > 0 ? nullptr : &choices);
    const int y = ReadResolution(api, open.handle(), SANE_NAME_SCAN_Y_RESOLUTION);
    // A separate value for an axis wins over the common one: with 300 in common and 600 for x, the
    // result is 600 by 300. Both are 0 when the device tells neither.
    dpiX = x > 0 ? x : both;
    dpiY = y > 0 ? y : both;

    // The size the page will have, as the backend announces it before the scan: one that cannot
    // be held is refused now rather than after minutes of scanning.
    SANE_Parameters announced{};
    // A page of unknown length announces no positive number of lines and passes here; the limit in
    // ReadFrame then stops it.
    if (api.getParameters(open.handle(), &announced) == SANE_STATUS_GOOD &&
        announced.pixels_per_line > 0 && announced.lines > 0 &&
        !ScanFits(QSize(announced.pixels_per_line, announced.lines))) {
        why.page = QSize(announced.pixels_per_line, announced.lines);
        why.dpi = both > 0 ? both : std::max(dpiX, dpiY);
        why.largestDpi = LargestFittingResolution(why.page, why.dpi, choices);
        return AcquireResult::TooLarge;
    }

    std::vector<SaneFrame> frames;
    try {
        for (;;) {
            // Asked before each frame, when no scan is running and returning is enough to stop.
            if (cancelled && cancelled()) return AcquireResult::NoImage;
            const SANE_Status started = api.start(open.handle());
            if (started != SANE_STATUS_GOOD) {
                why.status = StatusText(api, started);
                return AcquireResult::NoImage;
            }
            SaneFrame frame;
            const AcquireResult read = ReadFrame(api, open.handle(), frame, cancelled, why);
            if (read != AcquireResult::Written) return read;
            // Read before the frame is moved away on the next line.
            const bool last = frame.parameters.last_frame != SANE_FALSE;
            frames.push_back(std::move(frame));
            // Three frames are the most a page has, so a backend that never marks its last one
            // still ends here.
            if (last || frames.size() >= 3) break;
        }
        // The caller's picture is touched only now, so a scan that fails or is cancelled midway
        // leaves it as it was.
        return BuildScanPicture(frames, picture);
    } catch (const std::bad_alloc&) {
        return AcquireResult::MemoryFailed;
    }
}

AcquireResult SaneScanner::AcquireToBmpFile(const QString& device, const QString& fileName,
                                            const std::function<bool()>& cancelled,
                                            AcquireFailure* failure)
{
    Picture picture;
    int dpiX = 0;
    int dpiY = 0;
    // Scanned before the file is opened: opening truncates it, so a cancelled or failed scan
    // leaves an existing file alone.
    const AcquireResult acquired = AcquirePicture(device, picture, dpiX, dpiY, cancelled, failure);
    if (acquired != AcquireResult::Written) return acquired;

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return AcquireResult::CreateFailed;
    try {
        WriteBmpPicture(picture, file, dpiX, dpiY);
    } catch (const UserError&) {
        return AcquireResult::WriteFailed;
    }
    // Closing writes out what is still buffered, so a full disk may show only here; the error is
    // therefore looked at afterwards.
    file.close();
    return file.error() == QFileDevice::NoError ? AcquireResult::Written
                                                : AcquireResult::WriteFailed;
}

} // namespace arealyx
