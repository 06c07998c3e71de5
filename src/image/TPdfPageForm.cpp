/*
 * Lets the user pick one page of a PDF and a resolution, and shows what that choice yields before
 * anything is drawn. The constructor builds the controls and connects both spin boxes to one
 * refresh, which reads them afresh, rewrites the two labels and decides whether OK is enabled. The
 * choice lives in the spin boxes alone, so the caller reads the request from the form after it is
 * accepted.
 */
#include "image/TPdfPageForm.h"

#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

using arealyx::ShownText;

namespace {

// A paper length with three significant digits: 29.7 cm, 297 mm, 11.7 in, 0.297 m.
QString PaperLength(double value)
{
    // The digit before the point sets how many follow: 29.7 has floor(log10) 1, giving one
    // decimal, and 0.297 has -1, giving three. From 1000 up the count would turn negative, so it
    // is held at 0 and 1189 keeps all four digits. Zero skips the logarithm, which has no finite
    // value there.
    const int digits = value > 0 ? std::max(0, 2 - int(std::floor(std::log10(value)))) : 0;
    return QLocale().toString(value, 'f', digits);
}

} // namespace

// The pages are kept by reference, so the caller's object must outlive the form.
TPdfPageForm::TPdfPageForm(const arealyx::PdfPages& pages, arealyx::LengthUnit unit, int dpi,
                           const QString& langCode, QWidget* parent)
    : QDialog(parent), pages_(pages), unit_(unit), langCode_(langCode)
{
    setObjectName(QStringLiteral("PdfPageForm"));
    const auto text = [&langCode](ShownText id) { return arealyx::MessageText(id, langCode); };
    setWindowTitle(text(ShownText::PdfPageTitle));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    sePage = new QSpinBox(this);
    sePage->setObjectName(QStringLiteral("sePage"));
    sePage->setRange(1, pages.Count());
    // One page leaves nothing to choose, but its size is still worth reading.
    sePage->setEnabled(pages.Count() > 1);
    labPage = new QLabel(this);
    labPage->setObjectName(QStringLiteral("labPage"));
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(sePage);
    pageRow->addWidget(labPage, 1);
    form->addRow(text(ShownText::PdfPageLabel), pageRow);

    seDpi = new QSpinBox(this);
    seDpi->setObjectName(QStringLiteral("seDpi"));
    seDpi->setRange(arealyx::kMinPdfDpi, arealyx::kMaxPdfDpi);
    seDpi->setValue(std::clamp(dpi, arealyx::kMinPdfDpi, arealyx::kMaxPdfDpi));
    seDpi->setSuffix(QStringLiteral(" dpi"));
    form->addRow(text(ShownText::PdfResolutionLabel), seDpi);
    column->addLayout(form);

    labPixels = new QLabel(this);
    labPixels->setObjectName(QStringLiteral("labPixels"));
    labPixels->setWordWrap(true);
    column->addWidget(labPixels);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddOkCancel(this, buttons, OkButton, CancelButton);
    column->addLayout(buttons);

    // Connected only now because the refresh uses both labels and OkButton: setting the ranges and
    // values above already changes the boxes, and would have run it too early.
    connect(sePage, &QSpinBox::valueChanged, this, &TPdfPageForm::ShowChoice);
    connect(seDpi, &QSpinBox::valueChanged, this, &TPdfPageForm::ShowChoice);
    // Wide enough for the longest line, so the window does not jump while the user types.
    labPixels->setMinimumWidth(labPixels->fontMetrics().averageCharWidth() * 60);
    ShowChoice();
}

// Fills in page, counted from 1, and dpi only; the cancel flag and time limit are set by the code
// that draws the page.
arealyx::PdfPageRequest TPdfPageForm::Request() const
{
    return {sePage->value(), seDpi->value()};
}

void TPdfPageForm::ShowChoice()
{
    const int page = sePage->value();
    const int dpi = seDpi->value();
    QSizeF points;
    try {
        points = pages_.SizePoints(page);
    } catch (const arealyx::UserError& error) {
        // A page without a usable size cannot be drawn; the others still can.
        labPage->clear();
        labPixels->setText(error.message());
        // Not final: picking another page runs this method again, and the last line sets the
        // button anew.
        OkButton->setEnabled(false);
        return;
    }
    const double perInch = arealyx::LengthUnitPerInch(unit_);
    // Points are 1/72 inch: a height of 842 points is 11.69 inches, shown as 29.7 when the unit is
    // centimetres.
    labPage->setText(arealyx::MessageText(ShownText::PdfPageSize, langCode_)
                         .arg(page)
                         .arg(pages_.Count())
                         .arg(PaperLength(points.width() / 72 * perInch),
                              PaperLength(points.height() / 72 * perInch),
                              arealyx::LengthUnitName(unit_)));
    const QSize pixels = arealyx::PdfPagePixels(points, dpi);
    const int fits = arealyx::LargestPdfDpiThatFits(points);
    const bool fitsHere = dpi <= fits;
    // When even the lowest resolution offered is too much, the message names that minimum, since a
    // smaller fitting value could not be entered.
    if (fitsHere)
        labPixels->setText(arealyx::MessageText(ShownText::PdfPictureSize, langCode_)
                               .arg(pixels.width())
                               .arg(pixels.height()));
    else
        labPixels->setText(arealyx::MessageText(fits >= arealyx::kMinPdfDpi
                                                    ? ShownText::PdfTooLarge
                                                    : ShownText::PdfTooLargeEvenAtLeast,
                                                langCode_)
                               .arg(dpi)
                               .arg(pixels.width())
                               .arg(pixels.height())
                               .arg(fits >= arealyx::kMinPdfDpi ? fits : arealyx::kMinPdfDpi));
    OkButton->setEnabled(fitsHere);
}
