/*
 * Builds the dialog that asks how figures should be found, and shows what the current answers
 * find. It does no finding itself: a changed answer goes out as OptionsChanged, the getters give
 * the answers, and the outcome comes back through ShowFound. StartFinding, ShowProgress and
 * EndFinding drive the progress row around that work, with finding_ saying whether the preview is
 * behind the answers. ShowFound writes into the same controls the user works, so it must do so
 * without raising OptionsChanged, or each result would ask for another find.
 */
#include "measure/TFindForm.h"

#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <cmath>

using arealyx::ShownText;

// The controls get their first values before their change signals are connected, so building the
// form raises no OptionsChanged and the slider's starting value does not untick Automatic.
TFindForm::TFindForm(const QString& areaUnit, double minimum, const QString& langCode,
                     QWidget* parent)
    : QDialog(parent), langCode_(langCode)
{
    setObjectName(QStringLiteral("FindForm"));
    // Holds langCode by reference, so it serves only inside the constructor; texts made later go
    // through Text() and the copy in langCode_.
    const auto text = [&langCode](ShownText id) { return arealyx::MessageText(id, langCode); };
    setWindowTitle(text(ShownText::FindTitle));
    auto* column = new QVBoxLayout(this);

    column->addWidget(new QLabel(text(ShownText::FindKindLabel), this));
    rbEnclosed = new QRadioButton(text(ShownText::FindEnclosedKind), this);
    rbEnclosed->setObjectName(QStringLiteral("rbEnclosed"));
    rbObjects = new QRadioButton(text(ShownText::FindObjectsKind), this);
    rbObjects->setObjectName(QStringLiteral("rbObjects"));
    rbObjects->setChecked(true);
    column->addWidget(rbEnclosed);
    column->addWidget(rbObjects);

    auto* form = new QFormLayout;
    cbObjectTone = new QComboBox(this);
    cbObjectTone->setObjectName(QStringLiteral("cbObjectTone"));
    // The order of these three entries is what Objects() reads by index. The dots stand in until
    // ShowFound puts the tone it was given there.
    cbObjectTone->addItem(text(ShownText::FindAutomaticThreshold).arg(QStringLiteral("…")));
    cbObjectTone->addItem(text(ShownText::FindToneDarker));
    cbObjectTone->addItem(text(ShownText::FindToneLighter));
    form->addRow(text(ShownText::FindToneLabel), cbObjectTone);
    auto* thresholdRow = new QHBoxLayout;
    sldThreshold = new QSlider(Qt::Horizontal, this);
    sldThreshold->setObjectName(QStringLiteral("sldThreshold"));
    sldThreshold->setRange(0, 255);
    sldThreshold->setValue(128);
    labThreshold = new QLabel(this);
    labThreshold->setObjectName(QStringLiteral("labThreshold"));
    // Room for the widest value keeps the slider from changing length as the number goes from 9 to
    // 128.
    labThreshold->setMinimumWidth(
        labThreshold->fontMetrics().horizontalAdvance(QStringLiteral("255")));
    thresholdRow->addWidget(sldThreshold, 1);
    thresholdRow->addWidget(labThreshold);
    form->addRow(text(ShownText::FindThresholdLabel), thresholdRow);
    cbAutomatic = new QCheckBox(this);
    cbAutomatic->setObjectName(QStringLiteral("cbAutomatic"));
    cbAutomatic->setChecked(true);
    cbAutomatic->setText(text(ShownText::FindAutomaticThreshold).arg(QStringLiteral("…")));
    form->addRow(QString(), cbAutomatic);
    edMinimum = new QDoubleSpinBox(this);
    edMinimum->setObjectName(QStringLiteral("edMinimum"));
    // Decimals and range come before the value: a fresh spin box has two decimals and stops at
    // 99.99, so 0.0012 would turn into 0 and 250 into 99.99.
    edMinimum->setDecimals(4);
    edMinimum->setRange(0, 1e9);
    edMinimum->setValue(minimum);
    // Read back from the field, not taken from the argument: 0.00123456 is held as 0.0012, and
    // MinimumAsked must compare with that.
    minimumShown_ = edMinimum->value();
    edMinimum->setSuffix(QLatin1Char(' ') + areaUnit);
    form->addRow(text(ShownText::FindMinimumLabel), edMinimum);
    column->addLayout(form);
    cbExcludeEdge = new QCheckBox(text(ShownText::FindExcludeEdge), this);
    cbExcludeEdge->setObjectName(QStringLiteral("cbExcludeEdge"));
    column->addWidget(cbExcludeEdge);
    cbSplit = new QCheckBox(text(ShownText::FindSplit), this);
    cbSplit->setObjectName(QStringLiteral("cbSplit"));
    column->addWidget(cbSplit);
    labFound = new QLabel(this);
    labFound->setObjectName(QStringLiteral("labFound"));
    column->addWidget(labFound);
    labLeftOut = new QLabel(this);
    labLeftOut->setObjectName(QStringLiteral("labLeftOut"));
    labLeftOut->hide();
    column->addWidget(labLeftOut);
    auto* progressRow = new QHBoxLayout;
    pbFinding = new QProgressBar(this);
    pbFinding->setObjectName(QStringLiteral("pbFinding"));
    pbFinding->setRange(0, 100);
    pbFinding->setFormat(text(ShownText::FindProgress));
    StopButton = new QPushButton(text(ShownText::FindStop), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    // Buttons in a QDialog are auto-default, so Stop could otherwise take the Enter key from OK.
    StopButton->setAutoDefault(false);
    // The row keeps its room while hidden, so the dialog does not jump as a find comes and goes.
    for (QWidget* part : {static_cast<QWidget*>(pbFinding), static_cast<QWidget*>(StopButton)}) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    progressRow->addWidget(pbFinding, 1);
    progressRow->addWidget(StopButton);
    column->addLayout(progressRow);
    labStopped = new QLabel(text(ShownText::FindStoppedNote), this);
    labStopped->setObjectName(QStringLiteral("labStopped"));
    column->addWidget(labStopped);
    // A quick find never flashes the bar: it shows after a moment.
    progressDelay_ = new QTimer(this);
    progressDelay_->setSingleShot(true);
    progressDelay_->setInterval(300);
    connect(progressDelay_, &QTimer::timeout, this, [this] {
        pbFinding->show();
        StopButton->show();
    });
    connect(StopButton, &QPushButton::clicked, this, &TFindForm::StopAsked);
    // The preview lags the answers from the change on, until its find ends.
    connect(this, &TFindForm::OptionsChanged, this, [this] { finding_ = true; });
    // Puts the progress row and the stopped note in their idle, hidden state; it needs
    // progressDelay_ to exist already.
    EndFinding(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddOkCancel(this, buttons, OkButton, CancelButton);
    column->addLayout(buttons);

    // The two radio buttons exclude each other, so this one signal covers a switch either way and
    // asks for one find, not two.
    connect(rbObjects, &QRadioButton::toggled, this, [this] {
        // Enclosed regions never reach the edge, so the question is the objects' alone.
        cbExcludeEdge->setEnabled(rbObjects->isChecked());
        cbSplit->setEnabled(rbObjects->isChecked());
        cbObjectTone->setEnabled(rbObjects->isChecked());
        emit OptionsChanged();
    });
    // Moving the slider sets the threshold by hand; ticking Automatic gives it back.
    connect(sldThreshold, &QSlider::valueChanged, this, [this](int value) {
        labThreshold->setText(QString::number(value));
        {
            // With its signals on, the box would raise OptionsChanged too, and one move of the
            // slider would ask for two finds.
            const QSignalBlocker quiet(cbAutomatic);
            cbAutomatic->setChecked(false);
        }
        emit OptionsChanged();
    });
    connect(cbAutomatic, &QCheckBox::toggled, this, &TFindForm::OptionsChanged);
    connect(cbObjectTone, &QComboBox::currentIndexChanged, this, &TFindForm::OptionsChanged);
    // The field reports each keystroke: typing 125 raises the signal for 1, 12 and 125, so a new
    // find can be asked for before the last has ended.
    connect(edMinimum, &QDoubleSpinBox::valueChanged, this, &TFindForm::OptionsChanged);
    connect(cbExcludeEdge, &QCheckBox::toggled, this, &TFindForm::OptionsChanged);
    connect(cbSplit, &QCheckBox::toggled, this, &TFindForm::OptionsChanged);
    // The slider got its value before its signal was connected, so the label is filled by hand
    // this once.
    labThreshold->setText(QString::number(sldThreshold->value()));
}

arealyx::FigureKind TFindForm::Kind() const
{
    return rbEnclosed->isChecked() ? arealyx::FigureKind::Enclosed : arealyx::FigureKind::Objects;
}

// Unlike ExcludeEdge and Split, this does not look at the kind: the list's choice comes back even
// while it is disabled for enclosed regions.
std::optional<arealyx::ObjectTone> TFindForm::Objects() const
{
    switch (cbObjectTone->currentIndex()) {
    case 1:
        return arealyx::ObjectTone::Darker;
    case 2:
        return arealyx::ObjectTone::Lighter;
    default:
        return std::nullopt;
    }
}

std::optional<int> TFindForm::Threshold() const
{
    // The slider may be showing the automatic value that ShowFound put there, so its position
    // counts only once the box is unticked.
    if (cbAutomatic->isChecked()) return std::nullopt;
    return sldThreshold->value();
}

double TFindForm::Minimum() const
{
    return edMinimum->value();
}

std::optional<double> TFindForm::MinimumAsked() const
{
    // Exact comparison works because both numbers were rounded by the same field. Typing another
    // size and then the first one again gives nullopt too.
    if (edMinimum->value() == minimumShown_) return std::nullopt;
    return edMinimum->value();
}

bool TFindForm::ExcludeEdge() const
{
    // A disabled box keeps its tick, so the kind is checked as well.
    return rbObjects->isChecked() && cbExcludeEdge->isChecked();
}

bool TFindForm::Split() const
{
    return rbObjects->isChecked() && cbSplit->isChecked();
}

QString TFindForm::Text(ShownText id) const
{
    return arealyx::MessageText(id, langCode_);
}

void TFindForm::StartFinding()
{
    finding_ = true;
    labStopped->hide();
    pbFinding->setValue(0);
    // Starting a running timer begins its wait anew: finds started at 0, 200 and 400 ms show the
    // bar at 700 ms. A bar already in view stays and drops back to 0.
    if (!pbFinding->isVisible()) progressDelay_->start();
}

void TFindForm::ShowProgress(int percent)
{
    // Sets the value even while the bar is hidden, so it appears at the percentage reached by
    // then.
    pbFinding->setValue(percent);
}

void TFindForm::EndFinding(bool stopped)
{
    finding_ = false;
    // Without this, a find that ended after 120 ms would still bring up the bar at 300 ms, with
    // nothing left to hide it.
    progressDelay_->stop();
    pbFinding->hide();
    StopButton->hide();
    labStopped->setVisible(stopped);
}

bool TFindForm::Finding() const
{
    // Already true when outside listeners get OptionsChanged, as the form's own slot was connected
    // first and Qt calls slots in that order. Only EndFinding clears it.
    return finding_;
}

void TFindForm::ShowFound(const arealyx::FoundFigures& found)
{
    const int value = static_cast<int>(std::lround(arealyx::ShownThresholdValue(found.threshold)));
    // Renaming the entry leaves the current index alone, so no OptionsChanged follows.
    if (found.kind == arealyx::FigureKind::Objects)
        cbObjectTone->setItemText(0,
                                  Text(ShownText::FindAutomaticThreshold)
                                      .arg(Text(found.threshold.tone == arealyx::ObjectTone::Lighter
                                                    ? ShownText::FindToneLighter
                                                    : ShownText::FindToneDarker)));
    // With a threshold set by hand, the box keeps the last automatic value and the slider stays
    // where the user left it.
    if (found.threshold.automatic) {
        cbAutomatic->setText(Text(ShownText::FindAutomaticThreshold).arg(value));
        // The slider shows the automatic value without taking it over.
        const QSignalBlocker quiet(sldThreshold);
        sldThreshold->setValue(value);
        // The blocked slider does not reach the slot that writes this label.
        labThreshold->setText(QString::number(value));
    }
    labFound->setText(
        arealyx::CountedText(ShownText::FindCount, ShownText::FindCountOne, found.count, langCode_)
            .arg(found.count)
            .arg(found.touchingEdge));
    labLeftOut->setText(arealyx::CountedText(ShownText::FindLeftOutForSize,
                                             ShownText::FindLeftOutForSizeOne, found.leftOutForSize,
                                             langCode_)
                            .arg(found.leftOutForSize)
                            .arg(Text(ShownText::FindMinimumLabel)));
    // At zero the line is hidden, though its text has been set.
    labLeftOut->setVisible(found.leftOutForSize > 0);
}
