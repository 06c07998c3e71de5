#include "core/photo/Straighten.h"

#include "core/Rgb32.h"
#include "core/Rounding.h"
#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/PictureMemory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace arealyx {

namespace {

double Length(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The finest and coarsest resolutions a reference may give.
constexpr double kMaxDpi = 1e6;

// How far past a mark's radius its blurred edge stays darker than the paper, in picture pixels.
constexpr double kMarkRim = 1.5;

[[noreturn]] void CannotStraighten()
{
    throw UserError(MessageText(ShownText::CannotStraightenMessage, QStringLiteral("eng")));
}

// The paper's colour among the picture's pixels in `box` for which `inside` holds (on a grid of
// every `step`-th pixel): the mean of the lighter pixels (from 60 to 80 % by luma), so the leaves,
// marks and ink on the sheet do not count unless they cover most of it.
template <class Inside>
QRgb PaperColourIn(const QImage& picture, QRect box, int step, const Inside& inside)
{
    std::vector<std::pair<int, QRgb>> pixels;
    box = box.intersected(picture.rect());
    for (int y = box.top(); y <= box.bottom(); y += step) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = box.left(); x <= box.right(); x += step)
            if (inside(x, y)) pixels.push_back({qGray(row[x]), row[x]});
    }
    if (pixels.empty()) return qRgb(255, 255, 255);
    std::sort(pixels.begin(), pixels.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t from = pixels.size() * 6 / 10,
                      to = std::max(from + 1, pixels.size() * 8 / 10);
    double r = 0, g = 0, b = 0;
    for (std::size_t i = from; i < to; ++i) {
        r += qRed(pixels[i].second);
        g += qGreen(pixels[i].second);
        b += qBlue(pixels[i].second);
    }
    const double n = double(to - from);
    return qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
}

// Inside a painted path: asking the path about each pixel is the slow part.
QRgb PaperColour(const QImage& picture, const QPainterPath& area)
{
    return PaperColourIn(picture, area.boundingRect().toAlignedRect(), 1,
                         [&](int x, int y) { return area.contains(QPointF(x + 0.5, y + 0.5)); });
}

// Over the whole picture every pixel of the grid counts: no path to ask.
QRgb PaperColour(const QImage& picture, int step)
{
    return PaperColourIn(picture, picture.rect(), step, [](int, int) { return true; });
}

QSize PictureSize(double width, double height)
{
    if (!(width >= 1 && height >= 1) || width * height > double(kMaxPicturePixels))
        CannotStraighten();
    return QSize(int(width), int(height));
}

} // namespace

int KeptDetailDpi(const std::array<QPointF, 4>& c, double widthInches, double heightInches)
{
    const bool wide = widthInches >= heightInches;
    const double pixels = wide ? std::max(Length(c[0], c[1]), Length(c[3], c[2]))
                               : std::max(Length(c[0], c[3]), Length(c[1], c[2]));
    const double dpi = pixels / std::max(widthInches, heightInches);
    // Checked before rounding to an int, where a huge one would wrap round.
    if (!(dpi >= 0.5 && dpi < kMaxDpi + 0.5))
        throw UserError(MessageText(ShownText::ResolutionOutOfRangeMessage, QStringLiteral("eng"))
                            .arg(dpi >= 1e6 || !(dpi > 0) ? QString::number(dpi, 'g', 3)
                                                          : QString::number(dpi, 'f', 2)));
    return RoundInt(dpi);
}

namespace {

// One photo pixel's bilinear blend of its four neighbours, weights in 1/256.
inline std::uint32_t Blend(const std::uint32_t* base, qsizetype stride, std::uint32_t dx,
                           qsizetype dy, std::int64_t u, std::int64_t v)
{
    const auto ix = qsizetype(u >> 16), iy = qsizetype(v >> 16);
    const auto fx = std::uint32_t((u >> 8) & 0xFF), fy = std::uint32_t((v >> 8) & 0xFF);
    const std::uint32_t* p = base + iy * stride + ix;
    const std::uint32_t* q = p + dy;
    const std::uint32_t w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11;
    const std::uint32_t w00 = 256 - fx - fy + w11;
    const std::uint32_t a = p[0], b = p[dx], c = q[0], d = q[dx];
    const std::uint32_t rb = ((a & 0xFF00FF) * w00 + (b & 0xFF00FF) * w10 + (c & 0xFF00FF) * w01 +
                              (d & 0xFF00FF) * w11) >>
                             8;
    const std::uint32_t g =
        ((a & 0xFF00) * w00 + (b & 0xFF00) * w10 + (c & 0xFF00) * w01 + (d & 0xFF00) * w11) >> 8;
    return 0xFF000000u | (rb & 0xFF00FF) | (g & 0xFF00);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define AREALYX_BLEND8 1
#define AREALYX_AVX2 __attribute__((target("avx2"), always_inline)) inline

// A weight in both 16-bit halves of each lane.
AREALYX_AVX2 __m256i Both(__m256i w)
{
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// Two channels (shift 0: red and blue, 8: green and alpha) of a tap times its weight.
AREALYX_AVX2 __m256i Term(__m256i pixels, int shift, __m256i weight)
{
    const __m256i pair = _mm256_set1_epi32(0x00FF00FF);
    return _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(pixels, shift), pair), weight);
}

// Two pixels' top or bottom pairs of taps side by side: [left 0, right 0, left 1, right 1].
AREALYX_AVX2 __m128i Pairs(const std::uint32_t* p0, const std::uint32_t* p1)
{
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(first), reinterpret_cast<const double*>(p1)));
}

// A run of a row eight pixels at a time, the same arithmetic as Blend: each channel times its
// weight stays below 65536, so two channels share a 32-bit lane as 16-bit halves. Each pixel's
// two taps side by side come in one load, which costs less than gathering them one by one.
__attribute__((target("avx2"))) void BlendRun(const std::uint32_t* base, qsizetype stride,
                                              std::int64_t u, std::int64_t v, std::int64_t du,
                                              std::int64_t dv, int n, std::uint32_t* out)
{
    int x = 0;
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    alignas(32) std::int32_t at[8];
    // The eight positions step on by eight pixels' worth each round: additions in place of two
    // multiplications, the same values.
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(std::int32_t(u)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(std::int32_t(du))));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(std::int32_t(v)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(std::int32_t(dv))));
    const __m256i uStep = _mm256_set1_epi32(std::int32_t(8 * du));
    const __m256i vStep = _mm256_set1_epi32(std::int32_t(8 * dv));
    for (; x + 8 <= n; x += 8, u += 8 * du, v += 8 * dv, uu = _mm256_add_epi32(uu, uStep),
                                                         vv = _mm256_add_epi32(vv, vStep)) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16),
                                                               _mm256_set1_epi32(int(stride))),
                                            _mm256_srai_epi32(uu, 16)));
        const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(uu, 8), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(vv, 8), byte);
        const __m256i w11 = _mm256_srli_epi32(_mm256_mullo_epi16(fx, fy), 8);
        const __m256i w10 = Both(_mm256_sub_epi32(fx, w11)), w01 = Both(_mm256_sub_epi32(fy, w11));
        const __m256i w00 = Both(_mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(256), w11),
                                                  _mm256_add_epi32(fx, fy)));
        const __m256i w11s = Both(w11);
        const std::uint32_t* p[8];
        for (int k = 0; k < 8; ++k)
            p[k] = base + at[k];
        // Pixels 0, 1, 4, 5 and 2, 3, 6, 7 in pairs of taps; the shuffles put them in order.
        const __m256i top01 = _mm256_set_m128i(Pairs(p[4], p[5]), Pairs(p[0], p[1]));
        const __m256i top23 = _mm256_set_m128i(Pairs(p[6], p[7]), Pairs(p[2], p[3]));
        const __m256i bot01 = _mm256_set_m128i(Pairs(p[4] + stride, p[5] + stride),
                                               Pairs(p[0] + stride, p[1] + stride));
        const __m256i bot23 = _mm256_set_m128i(Pairs(p[6] + stride, p[7] + stride),
                                               Pairs(p[2] + stride, p[3] + stride));
        const __m256i a = _mm256_castps_si256(_mm256_shuffle_ps(
            _mm256_castsi256_ps(top01), _mm256_castsi256_ps(top23), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i b = _mm256_castps_si256(_mm256_shuffle_ps(
            _mm256_castsi256_ps(top01), _mm256_castsi256_ps(top23), _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i c = _mm256_castps_si256(_mm256_shuffle_ps(
            _mm256_castsi256_ps(bot01), _mm256_castsi256_ps(bot23), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i d = _mm256_castps_si256(_mm256_shuffle_ps(
            _mm256_castsi256_ps(bot01), _mm256_castsi256_ps(bot23), _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i rb = _mm256_add_epi16(_mm256_add_epi16(Term(a, 0, w00), Term(b, 0, w10)),
                                            _mm256_add_epi16(Term(c, 0, w01), Term(d, 0, w11s)));
        const __m256i ga = _mm256_add_epi16(_mm256_add_epi16(Term(a, 8, w00), Term(b, 8, w10)),
                                            _mm256_add_epi16(Term(c, 8, w01), Term(d, 8, w11s)));
        const __m256i blended = _mm256_or_si256(_mm256_srli_epi16(rb, 8),
                                                _mm256_and_si256(ga, _mm256_set1_epi32(0xFF00)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_or_si256(blended, _mm256_set1_epi32(int(0xFF000000u))));
    }
    for (; x < n; ++x, u += du, v += dv)
        out[x] = Blend(base, stride, 1, stride, u, v);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

QImage Resample(const QImage& input, const Homography& h, QSize size)
{
    const QImage photo = InRgb32(input, Argb32::TakeAsIs);
    // A buffer let go of by the picture before is reused: first writes to fresh memory cost more
    // than the resampling itself. The straightened picture is not the file's: its size is its own.
    const CountedPictureSize ownSize(size);
    QImage out =
        NewPicturePixels(size.width(), size.height(), QStringLiteral("straightened photo"));
    const int pw = photo.width(), ph = photo.height();
    const qsizetype stride = photo.bytesPerLine() / 4;
    const auto* base = reinterpret_cast<const std::uint32_t*>(photo.constBits());
    const auto& m = h.m;
    const std::uint32_t dx = pw > 1 ? 1 : 0;
    const qsizetype dy = ph > 1 ? stride : 0;
    // Photo positions in 1/65536 pixel, kept where the four taps stay inside the photo.
    const std::int64_t maxU = pw > 1 ? (std::int64_t(pw - 1) << 16) - 1 : 0;
    const std::int64_t maxV = ph > 1 ? (std::int64_t(ph - 1) << 16) - 1 : 0;
#ifdef AREALYX_BLEND8
    // Eight at a time where positions and offsets fit 32 bits (photos up to 32767 pixels a side).
    const bool eight = HasAvx2() && pw > 1 && ph > 1 && pw < 32768 && ph < 32768 &&
                       std::int64_t(stride) * ph < (std::int64_t(1) << 31);
#endif
    auto fixedAt = [&](double x, double y, std::int64_t& u, std::int64_t& v) {
        const double w = m[6] * x + m[7] * y + m[8];
        // Photo pixel centres are at .5; a point at the horizon (w = 0) lands on the edge.
        const double px = (m[0] * x + m[1] * y + m[2]) / w - 0.5;
        const double py = (m[3] * x + m[4] * y + m[5]) / w - 0.5;
        u = px >= 0 ? std::min(std::int64_t(px * 65536), maxU) : 0;
        v = py >= 0 ? std::min(std::int64_t(py * 65536), maxV) : 0;
    };
    // Exact every kRun pixels and linear between: over so few pixels the perspective's curve
    // departs from its chord by far less than 1/256 pixel, and the inner loop needs no division.
    constexpr int kRun = 16;
    auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
            const double cy = y + 0.5;
            std::int64_t u0, v0;
            fixedAt(0.5, cy, u0, v0);
            for (int x0 = 0; x0 < size.width(); x0 += kRun) {
                const int n = std::min(kRun, size.width() - x0);
                std::int64_t u1, v1;
                fixedAt(x0 + n + 0.5, cy, u1, v1);
                // A whole run divides by a constant: shifts instead of two divisions per run.
                const std::int64_t du = n == kRun ? (u1 - u0) / kRun : (u1 - u0) / n;
                const std::int64_t dv = n == kRun ? (v1 - v0) / kRun : (v1 - v0) / n;
                std::int64_t u = u0, v = v0;
                // The next rows of the picture read the photo a few rows further on; a turned photo
                // is read aslant, where the hardware does not fetch ahead by itself.
                for (const qsizetype ahead : {qsizetype(4), qsizetype(5)}) {
                    const qsizetype py = std::min<qsizetype>((v0 >> 16) + ahead, ph - 1);
                    __builtin_prefetch(base + py * stride + (u0 >> 16));
                    __builtin_prefetch(base + py * stride + (u1 >> 16));
                }
                int x = x0;
#ifdef AREALYX_BLEND8
                if (eight) {
                    BlendRun(base, stride, u, v, du, dv, n, row + x0);
                    x = x0 + n;
                }
#endif
                for (; x < x0 + n; ++x, u += du, v += dv)
                    row[x] = Blend(base, stride, dx, dy, u, v);
                u0 = u1;
                v0 = v1;
            }
        }
    };
    // A big picture is shared with a second core, row by row: each row depends on nothing else.
    // The rows are taken a band at a time by whichever core is free, so a core another program
    // holds does not leave half the picture waiting for it.
    const int height = size.height();
    if (std::int64_t(size.width()) * height >= (std::int64_t(1) << 20) &&
        std::thread::hardware_concurrency() > 1) {
        constexpr int kBand = 32;
        std::atomic<int> next{0};
        auto bands = [&] {
            for (int from = next.fetch_add(kBand); from < height; from = next.fetch_add(kBand))
                rows(from, std::min(from + kBand, height));
        };
        std::optional<std::thread> helper;
        try {
            helper.emplace(bands);
        } catch (const std::system_error&) {
            // No thread to be had: this one does every band.
        }
        bands();
        if (helper) helper->join();
    } else {
        rows(0, height);
    }
    return out;
}

StraightenedPhoto StraightenFromMarks(const QImage& photo, const std::array<QPointF, 4>& centres,
                                      const std::array<double, 4>& radii, double widthInches,
                                      double heightInches)
{
    StraightenedPhoto s;
    s.dpi = KeptDetailDpi(centres, widthInches, heightInches);
    const double w = widthInches * s.dpi, h = heightInches * s.dpi;
    const auto toPicture =
        HomographyFromPoints(centres, {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)});
    const auto toPhoto = toPicture ? Inverse(*toPicture) : std::nullopt;
    if (!toPhoto) CannotStraighten();
    s.fromPhoto = *toPicture;
    s.pixels = Resample(photo, *toPhoto, PictureSize(std::round(w), std::round(h)));
    if (s.pixels.isNull()) CannotStraighten();
    // Each mark's quarter inside the rectangle takes the sheet's paper colour: a leaf may fill
    // all the paper near a mark.
    const QColor paper(PaperColour(s.pixels, std::max(1, s.pixels.width() / 200)));
    QPainter painter(&s.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF at = toPicture->Map(centres[k]);
        // The mark's own radius, carried by the local scale from the photo, and its blurred
        // rim; a leaf lying against it loses no more.
        const QPointF ex = toPicture->Map(centres[k] + QPointF(1, 0)) - at;
        const QPointF ey = toPicture->Map(centres[k] + QPointF(0, 1)) - at;
        const double scale = std::sqrt(std::abs(ex.x() * ey.y() - ex.y() * ey.x()));
        const double r = radii[k] * scale + kMarkRim;
        painter.setBrush(paper);
        painter.drawEllipse(at, r, r);
    }
    return s;
}

StraightenedPhoto StraightenFromSquare(const QImage& photo, const std::array<QPointF, 4>& corners,
                                       double sideInches)
{
    StraightenedPhoto s;
    s.dpi = KeptDetailDpi(corners, sideInches, sideInches);
    const double side = sideInches * s.dpi;
    const auto unit = HomographyFromPoints(
        corners, {QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side)});
    if (!unit) CannotStraighten();
    // The whole photo, moved so its straightened image starts at the picture's corner.
    const QPointF centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    const double sign = unit->Depth(centre) > 0 ? 1 : -1;
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const QPointF p : {QPointF(0, 0), QPointF(photo.width(), 0),
                            QPointF(photo.width(), photo.height()), QPointF(0, photo.height())}) {
        if (sign * unit->Depth(p) <= 0) CannotStraighten();
        const QPointF q = unit->Map(p);
        left = std::min(left, q.x());
        top = std::min(top, q.y());
        right = std::max(right, q.x());
        bottom = std::max(bottom, q.y());
    }
    // Beyond a few times the photo's own size the far side is all stretched blur.
    if ((right - left) * (bottom - top) > 4.0 * photo.width() * photo.height()) CannotStraighten();
    Homography shift;
    shift.m = {1, 0, -std::floor(left), 0, 1, -std::floor(top), 0, 0, 1};
    const auto toPicture = HomographyFromPoints(
        corners, {shift.Map(QPointF(0, 0)), shift.Map(QPointF(side, 0)),
                  shift.Map(QPointF(side, side)), shift.Map(QPointF(0, side))});
    const auto toPhoto = toPicture ? Inverse(*toPicture) : std::nullopt;
    if (!toPhoto) CannotStraighten();
    s.fromPhoto = *toPicture;
    QPolygonF square;
    for (const QPointF& c : corners)
        square << toPicture->Map(c);
    QPainterPath inner, outer;
    inner.addPolygon(square);
    inner.closeSubpath();
    // The square grown by a tenth of its side on each side, for the paper around it.
    const QPointF mid = square.boundingRect().center();
    QPolygonF grown, painted;
    for (const QPointF& c : square) {
        grown << mid + (c - mid) * 1.4;
        painted << mid + (c - mid) * 1.08 + (c - mid) / Length(c, mid) * 2;
    }
    outer.addPolygon(grown);
    outer.closeSubpath();
    QPainterPath paint;
    paint.addPolygon(painted);
    paint.closeSubpath();
    s.pixels = Resample(photo, *toPhoto,
                        PictureSize(std::ceil(right) - std::floor(left) + 1,
                                    std::ceil(bottom) - std::floor(top) + 1));
    if (s.pixels.isNull()) CannotStraighten();
    const QRgb paper = PaperColour(s.pixels, outer.subtracted(paint));
    QPainter painter(&s.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(paper));
    painter.drawPath(paint);
    return s;
}

} // namespace arealyx
