// Opening an A4 600-dpi PNG and TIFF (deflate, LZW) against the bare library decode into a
// picture-sized buffer, in one run; the ratio to reach is 1.3 at most.

#include "BenchCommon.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include <png.h>
#include <tiffio.h>

using namespace arealyx;
using arealyx::bench::kHeight;
using arealyx::bench::kWidth;

namespace {

// An RGB TIFF of the picture, compressed, in strips of 16 rows as scanners write them.
void WriteTiff(const QImage& pixels, const QString& path, int compression)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, pixels.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, pixels.height());
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 600.f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 600.f);
    std::vector<uint8_t> row(std::size_t(pixels.width()) * 3);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            row[3 * x] = uint8_t(qRed(line[x]));
            row[3 * x + 1] = uint8_t(qGreen(line[x]));
            row[3 * x + 2] = uint8_t(qBlue(line[x]));
        }
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
}

struct Fixture {
    QTemporaryDir dir;
    QString png = dir.filePath("scan.png");
    QString deflate = dir.filePath("deflate.tif");
    QString lzw = dir.filePath("lzw.tif");
    Fixture()
    {
        Picture picture;
        picture.pixels = arealyx::bench::MakeScan();
        SavePictureFile(picture, png, 600, 600);
        WriteTiff(picture.pixels, deflate, COMPRESSION_ADOBE_DEFLATE);
        WriteTiff(picture.pixels, lzw, COMPRESSION_LZW);
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

// Bare libpng: the file into the BGRX rows of a picture-sized buffer.
void BarePngDecode(const QString& path, QImage& buffer)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    std::vector<png_bytep> rows(std::size_t(buffer.height()));
    for (int y = 0; y < buffer.height(); ++y)
        rows[std::size_t(y)] = buffer.scanLine(y);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
}

// Bare libtiff: the first page into a picture-sized buffer, top row first.
void BareTiffDecode(const QString& path, QImage& buffer)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    TIFFReadRGBAImageOriented(tiff, uint32_t(buffer.width()), uint32_t(buffer.height()),
                              reinterpret_cast<uint32_t*>(buffer.bits()), ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
}

// Ours, opening the file with a fresh picture each time, against the bare decode into a fresh
// buffer from the same allocator; both CPU times of this thread, summed over the iterations.
void CompareOpen(benchmark::State& state, const QString& path,
                 const std::function<void(const QString&, QImage&)>& bare)
{
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = arealyx::bench::Now();
        {
            const OpenedPicture opened = OpenPictureFile(path);
            benchmark::DoNotOptimize(opened.picture.pixels.constBits());
        }
        ours += arealyx::bench::Seconds(start);
        start = arealyx::bench::Now();
        {
            QImage buffer = NewPicturePixels(kWidth, kHeight, QString());
            bare(path, buffer);
            benchmark::DoNotOptimize(buffer.constBits());
        }
        baseline += arealyx::bench::Seconds(start);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["bare_ms"] = baseline / n * 1e3;
    state.counters["ratio_bare"] = ours / baseline;
}

void BM_OpenPng(benchmark::State& state)
{
    CompareOpen(state, Files().png, BarePngDecode);
}

void BM_OpenTiffDeflate(benchmark::State& state)
{
    CompareOpen(state, Files().deflate, BareTiffDecode);
}

void BM_OpenTiffLzw(benchmark::State& state)
{
    CompareOpen(state, Files().lzw, BareTiffDecode);
}

} // namespace

BENCHMARK(BM_OpenPng)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OpenTiffDeflate)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OpenTiffLzw)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
