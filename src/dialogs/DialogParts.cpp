/*
 * Draws the dialogs' icons and pictures with QPainter at run time and supplies their shared
 * buttons, font and placement. The pictures start from a transparent pixmap made by Blank, and the
 * emblem and the program icon share the contour from Blob. The drawing functions scale with the
 * size asked for, except the two button icons, which are fixed at 16 by 16. Buttons get the dialog
 * as their parent, so Qt deletes them with it.
 */
#include "dialogs/DialogParts.h"

#include "core/i18n/HelpTexts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor kInk(54, 54, 112);
const QColor kFill(0, 200, 0);

// A new QPixmap has undefined content, so it is cleared before anything is drawn on it.
QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A closed, irregular contour filled with the fill colour: what the program measures.
QPainterPath Blob(const QRectF& box)
{
    QPainterPath path;
    // Turns fractions of the box into points: at(0.5, 0.5) is its centre. The contour therefore
    // stretches with the box.
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    path.moveTo(at(0.15, 0.45));
    path.cubicTo(at(0.10, 0.10), at(0.55, 0.00), at(0.70, 0.20));
    path.cubicTo(at(0.95, 0.35), at(0.95, 0.80), at(0.60, 0.90));
    // Ends on the starting point (0.15, 0.45), which closes the outline without a closing line.
    path.cubicTo(at(0.30, 1.00), at(0.20, 0.75), at(0.15, 0.45));
    return path;
}

} // namespace

QIcon TickIcon()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 140, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    // The painter lets go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}

QIcon CrossIcon()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    p.end();
    return QIcon(pixmap);
}

QPixmap MakerEmblem(int width, int height)
{
    QPixmap pixmap = Blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // One thirtieth of the height, but at least 1: a height of 89 gives about 2.97, one of 16
    // gives 1.
    const double pen = std::max(1.0, height / 30.0);
    // Half of the outline's width falls outside the rectangle; the inset of a whole pen width
    // keeps it from being cut off at the edge.
    const QRectF box(pen, pen, width - 2 * pen, height - 2 * pen);
    p.setPen(QPen(kInk, pen));
    p.setBrush(QColor(232, 232, 248));
    p.drawRoundedRect(box, box.width() / 5, box.height() / 5);
    p.setBrush(kFill);
    // A fifth is taken off each side, so the contour fills the middle 60 percent of the frame.
    p.drawPath(Blob(box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2,
                                 -box.height() * 0.2)));
    p.end();
    return pixmap;
}

QPixmap MakerWordMark(int width, int height)
{
    QPixmap pixmap = Blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Integer arithmetic: a height of 43 gives 28 pixels, which leaves room for the line below the
    // text.
    font.setPixelSize(height * 2 / 3);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QStringLiteral("Tarvelo"));
    p.setPen(QPen(kFill, 2));
    p.drawLine(QPointF(width * 0.15, height - 2), QPointF(width * 0.85, height - 2));
    p.end();
    return pixmap;
}

QPixmap ProgramIcon(int size)
{
    QPixmap pixmap = Blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // A sheet of paper with a filled contour and a ruler along its top edge.
    p.setPen(QPen(QColor(90, 90, 90), s / 48));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.12, s * 0.08, s * 0.76, s * 0.84));
    p.setPen(QPen(Qt::black, s / 36));
    p.setBrush(kFill);
    p.drawPath(Blob(QRectF(s * 0.2, s * 0.3, s * 0.6, s * 0.55)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 225));
    // Drawn after the sheet so that it covers the top edge. It ends at 0.22 of the size, above the
    // contour, whose box starts at 0.3.
    p.drawRect(QRectF(s * 0.12, s * 0.08, s * 0.76, s * 0.14));
    p.setPen(QPen(kInk, s / 72));
    for (int i = 0; i <= 8; ++i) {
        // Nine marks run from 0.16 to 0.84 of the size, within the sheet's 0.12 to 0.88; the odd
        // ones are shorter.
        const double x = s * (0.16 + i * 0.085);
        p.drawLine(QPointF(x, s * 0.08), QPointF(x, s * (i % 2 ? 0.14 : 0.18)));
    }
    p.end();
    return pixmap;
}

QPushButton* CloseButton(QDialog* dialog, const QRect& geometry)
{
    auto* button = new QPushButton(TickIcon(), QString::fromLatin1(arealyx::kOkCaption), dialog);
    button->setObjectName(QStringLiteral("btnOK"));
    button->setGeometry(geometry);
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

// ok and cancel are outputs: whatever they pointed to before is overwritten.
void AddOkCancel(QDialog* dialog, QHBoxLayout* row, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void UseDialogLook(QWidget* window)
{
    window->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
}

void CentreOnScreen(QWidget* window)
{
    // Needs the window's final size. With an available area of 1920 by 1080 at the origin and a
    // window of 338 by 298, the centres are (959, 539) and (168, 148), so it moves to (791, 391).
    // Without a screen it stays where it is.
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
