#pragma once

#include "core/scan/SaneScanner.h"

#include <QDialog>

class QListWidget;

// Lists the scanners found and lets the user choose the one every later scan uses.
class TSourceForm : public QDialog {
    Q_OBJECT
public:
    TSourceForm(const QList<arealyx::ScanSource>& sources, const QString& current,
                QWidget* parent = nullptr);
    // The chosen device name; empty when nothing is selected.
    QString Chosen() const;

private:
    QList<arealyx::ScanSource> sources_;
    QListWidget* list_ = nullptr;
};
