#pragma once

#include "core/Units.h"
#include "core/pdf/PdfPage.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// Which page of a PDF becomes the picture, and at how many dots per inch: it names each page's
// paper size in the window's unit and the picture's size in pixels, and refuses a page too large
// to hold, naming the largest resolution that fits.
class TPdfPageForm : public QDialog {
    Q_OBJECT
public:
    TPdfPageForm(const arealyx::PdfPages& pages, arealyx::LengthUnit unit, int dpi,
                 const QString& langCode, QWidget* parent = nullptr);

    arealyx::PdfPageRequest Request() const;

    QSpinBox* sePage = nullptr;
    QLabel* labPage = nullptr;
    QSpinBox* seDpi = nullptr;
    QLabel* labPixels = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    // Says what the current answers give and whether OK may take them.
    void ShowChoice();

    const arealyx::PdfPages& pages_;
    arealyx::LengthUnit unit_;
    QString langCode_;
};
