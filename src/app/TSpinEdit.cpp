#include "app/TSpinEdit.h"

#include <QLineEdit>
#include <limits>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setSingleStep(1);
    setValue(0);
    setAccelerated(false);
    setKeyboardTracking(false);
    lineEdit()->setReadOnly(true);
}
