#pragma once

// Small PDF files written byte by byte, so tests and benchmarks know the exact geometry: page
// sizes in points and content streams in PDF's own drawing operators.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace fixtures {

struct PdfPageSpec {
    double width = 595.2756; // points: A4 by default
    double height = 841.8898;
    QByteArray content; // drawing operators, origin at the bottom left, in points
    QByteArray resources = "<< >>";
};

inline QByteArray Num(double value)
{
    return QByteArray::number(value, 'f', 4);
}

// A whole PDF with a correct cross-reference table. extraTrailer goes into the trailer
// dictionary (an /Encrypt entry, say); extraObjects are appended as further numbered objects.
inline QByteArray MakePdf(const QList<PdfPageSpec>& pages, const QByteArray& extraTrailer = {},
                          const QList<QByteArray>& extraObjects = {})
{
    QList<QByteArray> objects;
    QByteArray kids;
    const int firstPage = 3;
    for (qsizetype i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) +
                   " >>";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const PdfPageSpec& p = pages[i];
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(p.width) + " " +
                       Num(p.height) + "] /Contents " + QByteArray::number(firstPage + 2 * i + 1) +
                       " 0 R /Resources " + p.resources + " >>";
        objects << "<< /Length " + QByteArray::number(p.content.size()) + " >>\nstream\n" +
                       p.content + "\nendstream";
    }
    objects << extraObjects;
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " +
           extraTrailer + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// A filled rectangle in points, in grey level 0 (black) to 1 (white).
inline QByteArray FilledRect(double x, double y, double w, double h, double grey = 0)
{
    return Num(grey) + " g " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " re f\n";
}

// A frame: the ring between a rectangle and the one `wall` points larger on every side, filled
// black with the even-odd rule: a room of w x h points inside walls.
inline QByteArray Room(double x, double y, double w, double h, double wall)
{
    return "0 g " + Num(x - wall) + " " + Num(y - wall) + " " + Num(w + 2 * wall) + " " +
           Num(h + 2 * wall) + " re " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) +
           " re f*\n";
}

inline constexpr double kPointsPerMm = 72 / 25.4;

// A page of 200 x 200 points whose form draws the next form twice, `depth` forms deep, the last
// a small square: a few kilobytes that ask for 2^depth squares, days of drawing at 30 deep.
inline QByteArray NestedFormBomb(int depth)
{
    const int firstForm = 5; // after the catalog, the page list, the page and its content
    const auto form = [](int next) { return "/X " + QByteArray::number(next) + " 0 R"; };
    QList<QByteArray> forms;
    for (int level = 0; level < depth; ++level) {
        const QByteArray content = level + 1 < depth
                                       ? "q 0.9 0 0 0.9 1 1 cm /X Do Q q 0.9 0 0 0.9 2 2 cm /X Do Q"
                                       : "0 g 10 10 100 100 re f";
        const QByteArray resources = level + 1 < depth ? "/Resources << /XObject << " +
                                                             form(firstForm + level + 1) + " >> >> "
                                                       : "";
        forms << "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] " + resources + "/Length " +
                     QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    }
    return MakePdf({{200, 200, "/X Do", "<< /XObject << " + form(firstForm) + " >> >>"}}, {},
                   forms);
}

inline QString WritePdf(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

} // namespace fixtures
