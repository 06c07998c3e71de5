#include "measure/MapScaleField.h"

#include "core/Units.h"
#include "core/document/PictureDocument.h"
#include "core/i18n/ShownTexts.h"
#include "settings/WorkspaceState.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using arealyx::ShownText;

namespace {

// The resolution fields' warning colour, so a refused scale looks like a doubtful resolution.
const QColor kRejectedBackground(255, 224, 138);

// The scales of building plans and maps, offered after the last used one.
constexpr double kCommonScales[] = {1, 50, 100, 200, 500, 1000, 2500, 5000, 10000, 25000};

} // namespace

MapScaleField::MapScaleField(arealyx::PictureDocument& document, QComboBox* field, QLabel* caption,
                             WorkspaceState& state, std::function<QString()> langCode)
    : QObject(field), document_(document), field_(field), caption_(caption), state_(state),
      langCode_(std::move(langCode))
{
    field_->setEditable(true);
    field_->setInsertPolicy(QComboBox::NoInsert);
    // Completing "1:1" to "1:100" as the user types would set a scale nobody typed.
    field_->setCompleter(nullptr);
    // A stray wheel over the tool bar must not change the scale of the picture.
    field_->setFocusPolicy(Qt::StrongFocus);
    field_->installEventFilter(this);
    connect(field_, &QComboBox::activated, this,
            [this](int index) { Enter(field_->itemText(index)); });
    connect(field_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { Enter(field_->currentText()); });
    connect(field_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Leaving the field with the scale in use, or with text already refused, says nothing new.
        const QString text = field_->currentText();
        if (text != arealyx::MapScaleText(document_.MapScale()) && text != rejected_) Enter(text);
    });
    connect(&document_, &arealyx::PictureDocument::mapScaleChanged, this, [this] {
        Offer(); // Set scale may have brought a new last used scale
        Show();
    });
    connect(&document_, &arealyx::PictureDocument::pictureInstalled, this, &MapScaleField::Show);
    Offer();
    Show();
}

bool MapScaleField::Enter(const QString& text)
{
    const std::optional<double> n = arealyx::ParseMapScale(text);
    if (!n) {
        Warn(text);
        return false;
    }
    // 1:1 is always on the list: the last plan's scale stays one click away.
    if (*n != 1) state_.LastMapScale = *n;
    document_.SetMapScale(*n);
    // Already the scale in use: the document says nothing, the field still tidies itself.
    Show();
    Offer();
    return true;
}

void MapScaleField::SetLanguage()
{
    // Also after the settings are read: the list then offers the last used scale.
    Offer();
    if (const auto caption = arealyx::LocalizedText(ShownText::MapScaleCaption, langCode_()))
        caption_->setText(*caption);
    if (rejected_.isEmpty())
        field_->setToolTip(arealyx::MessageText(ShownText::MapScaleTip, langCode_()));
    else
        Warn(rejected_);
}

bool MapScaleField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::Wheel && !field_->hasFocus()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MapScaleField::Show()
{
    rejected_.clear();
    {
        const QSignalBlocker block(field_);
        field_->setEditText(arealyx::MapScaleText(document_.MapScale()));
    }
    for (QWidget* part : {static_cast<QWidget*>(field_), static_cast<QWidget*>(field_->lineEdit())})
        part->setPalette(QPalette());
    field_->setToolTip(arealyx::MessageText(ShownText::MapScaleTip, langCode_()));
}

void MapScaleField::Offer()
{
    QStringList items;
    if (state_.LastMapScale != 1) items << arealyx::MapScaleText(state_.LastMapScale);
    for (double n : kCommonScales)
        if (n != state_.LastMapScale) items << arealyx::MapScaleText(n);
    const QString text = field_->currentText();
    const QSignalBlocker block(field_);
    field_->clear();
    field_->addItems(items);
    field_->setCurrentIndex(-1);
    field_->setEditText(text);
}

void MapScaleField::Warn(const QString& rejected)
{
    rejected_ = rejected;
    for (QWidget* part :
         {static_cast<QWidget*>(field_), static_cast<QWidget*>(field_->lineEdit())}) {
        QPalette look = part->palette();
        look.setColor(QPalette::Base, kRejectedBackground);
        look.setColor(QPalette::Text, Qt::black);
        part->setPalette(look);
    }
    field_->setToolTip(
        arealyx::MessageText(ShownText::MapScaleRejectedTip, langCode_()).arg(rejected));
}
