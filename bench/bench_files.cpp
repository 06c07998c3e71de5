// Opening and saving an A4 600-dpi picture against bare libjpeg-turbo and memcpy, in one run.

#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

using namespace arealyx;

namespace {

constexpr int kWidth = 4960;
constexpr int kHeight = 7016;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A scan of a drawing: paper with a little noise, dark contours, a few coloured marks.
Picture ScanLikePicture()
{
    Picture picture;
    picture.pixels = QImage(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.pixels.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = static_cast<int>(seed >> 29); // 0..7
            line[x] = qRgb(245 + n, 243 + n, 238 + n);
        }
    }
    QPainter painter(&picture.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setPen(QPen(i % 5 == 0 ? QColor(200, 30, 30) : QColor(20, 20, 30), 3 + i % 4));
        painter.drawEllipse(150 + (i * 397) % 4200, 200 + (i * 911) % 6300, 300 + (i * 53) % 900,
                            200 + (i * 71) % 700);
        painter.drawLine(100 + (i * 131) % 4700, 100 + (i * 577) % 6800, 300 + (i * 313) % 4500,
                         150 + (i * 229) % 6700);
    }
    painter.end();
    return picture;
}

struct Fixture {
    QTemporaryDir dir;
    Picture picture = ScanLikePicture();
    QString jpeg = dir.filePath("scan.jpg");
    QString bmp = dir.filePath("scan.bmp");
    Fixture()
    {
        SavePictureFile(picture, jpeg, 600, 600);
        SavePictureFile(picture, bmp, 600, 600);
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

// Bare libjpeg-turbo: the file into a BGRX buffer of the picture's size.
void BareDecode(const QString& path, unsigned char* buffer)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        const int count = std::min<int>(16, cinfo.output_height - cinfo.output_scanline);
        for (int i = 0; i < count; ++i)
            rows[i] = buffer + (cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
}

// Bare libjpeg-turbo: the picture's memory into a file, quality 90, default JFIF header.
void BareEncode(const QImage& pixels, const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = pixels.width();
    cinfo.image_height = pixels.height();
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[16];
        const int count = std::min<int>(16, cinfo.image_height - cinfo.next_scanline);
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<uchar*>(pixels.constScanLine(cinfo.next_scanline + i));
        jpeg_write_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

std::unique_ptr<unsigned char[]> FreshBuffer(std::size_t size)
{
    return std::unique_ptr<unsigned char[]>(new unsigned char[size]);
}

struct Baseline {
    const char* name;
    std::function<void()> run;
};

// Times ours and each baseline in turn on every iteration; reports each time and each ratio
// ours / baseline as counters. The benchmark's own time is ours.
void Compare(benchmark::State& state, const std::function<void()>& ours,
             const std::vector<Baseline>& baselines)
{
    double oursTotal = 0;
    std::vector<double> totals(baselines.size(), 0.0);
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const double elapsed = Seconds(start, Clock::now());
        oursTotal += elapsed;
        state.SetIterationTime(elapsed);
        for (std::size_t i = 0; i < baselines.size(); ++i) {
            const auto t = Clock::now();
            baselines[i].run();
            totals[i] += Seconds(t, Clock::now());
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / n * 1e3;
    for (std::size_t i = 0; i < baselines.size(); ++i) {
        state.counters[std::string(baselines[i].name) + "_ms"] = totals[i] / n * 1e3;
        state.counters[std::string("ratio_") + baselines[i].name] = oursTotal / totals[i];
    }
}

// Open: the file until the picture is ready (32-bit pixels, format, resolution). Ours takes a
// fresh buffer per open. Baselines: bare decode into a buffer reused across iterations (the
// pure decoding cost, the bar), into a fresh malloc buffer, into a fresh buffer from the same
// allocator as ours.
void BM_OpenJpeg(benchmark::State& state)
{
    Fixture& files = Files();
    const std::size_t size = std::size_t(kWidth) * kHeight * 4;
    auto kept = FreshBuffer(size);
    std::memset(kept.get(), 0, size);
    Compare(state,
            [&] {
                const OpenedPicture opened = OpenPictureFile(files.jpeg);
                benchmark::DoNotOptimize(opened.picture.pixels.constBits());
            },
            {{"bare_reused",
              [&] {
                  BareDecode(files.jpeg, kept.get());
                  benchmark::DoNotOptimize(kept.get());
              }},
             {"bare_fresh_malloc",
              [&] {
                  auto buffer = FreshBuffer(size);
                  BareDecode(files.jpeg, buffer.get());
                  benchmark::DoNotOptimize(buffer.get());
              }},
             {"bare_fresh_same_alloc", [&] {
                  QImage buffer = NewPicturePixels(kWidth, kHeight, QString());
                  BareDecode(files.jpeg, buffer.bits());
                  benchmark::DoNotOptimize(buffer.constBits());
              }}});
}

// Save: the picture to a .jpg (ours through a temporary file, synced and renamed) against a bare
// libjpeg encode of the same pixels to a file with stdio.
void BM_SaveJpeg(benchmark::State& state)
{
    Fixture& files = Files();
    const QString ours = files.dir.filePath("ours.jpg");
    const QString bare = files.dir.filePath("bare.jpg");
    Compare(state, [&] { SavePictureFile(files.picture, ours, 600, 600); },
            {{"bare_encode", [&] { BareEncode(files.picture.pixels, bare); }}});
}

// Open a 24-bit BMP and save it again, against a memcpy of the file's size into a fresh malloc
// buffer (the bar), a reused buffer, and a fresh buffer from the same allocator as ours.
void BM_OpenSaveBmp(benchmark::State& state)
{
    Fixture& files = Files();
    const QString out = files.dir.filePath("out.bmp");
    const std::size_t size = static_cast<std::size_t>(QFile(files.bmp).size());
    const auto source = FreshBuffer(size);
    std::memset(source.get(), 1, size);
    auto kept = FreshBuffer(size);
    std::memset(kept.get(), 0, size);
    Compare(state,
            [&] {
                const OpenedPicture opened = OpenPictureFile(files.bmp);
                SavePictureFile(opened.picture, out, opened.resolution.fileDpiX,
                                opened.resolution.fileDpiY);
            },
            {{"memcpy_fresh_malloc",
              [&] {
                  auto buffer = FreshBuffer(size);
                  std::memcpy(buffer.get(), source.get(), size);
                  benchmark::DoNotOptimize(buffer.get());
              }},
             {"memcpy_reused",
              [&] {
                  std::memcpy(kept.get(), source.get(), size);
                  benchmark::DoNotOptimize(kept.get());
              }},
             {"memcpy_fresh_same_alloc", [&] {
                  QImage buffer = NewPicturePixels(kWidth, int(size / (kWidth * 4)), QString());
                  std::memcpy(buffer.bits(), source.get(), size);
                  benchmark::DoNotOptimize(buffer.constBits());
              }}});
}

} // namespace

BENCHMARK(BM_OpenJpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_SaveJpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_OpenSaveBmp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

BENCHMARK_MAIN();
