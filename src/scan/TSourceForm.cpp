/*
 * Lists the scan sources and gives back the name of the selected one. Rows are added in the order
 * of sources_, and Chosen() uses the row number as an index into it, so sorting the list on its
 * own would return the wrong source.
 */
#include "scan/TSourceForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSourceForm::TSourceForm(const QList<arealyx::ScanSource>& sources, const QString& current,
                         QWidget* parent)
    : QDialog(parent), sources_(sources)
{
    setObjectName(QStringLiteral("SourceForm"));
    setWindowTitle(QStringLiteral("Select Source"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Sources:"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SourceList"));
    for (const arealyx::ScanSource& source : sources_) {
        list_->addItem(source.description + QStringLiteral(" [") + source.name + QLatin1Char(']'));
        if (source.name == current) list_->setCurrentRow(list_->count() - 1);
    }
    // When no source matches the current name, the first row is selected, so Select works at once.
    if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
    // With no sources there is nothing to accept, and only Cancel stays usable.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(list_->count() > 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(420, 260);
}

QString TSourceForm::Chosen() const
{
    // The row is -1 when nothing is selected; the empty name returned then is what callers test
    // for.
    const int row = list_->currentRow();
    return row >= 0 && row < sources_.size() ? sources_.at(row).name : QString();
}
