#pragma once

#include "app/Unit1.h"
#include "photo/PhotoStraightening.h"
#include "photo/TStraightenForm.h"

#include <QTimer>
#include <functional>

// Runs act on the straightening dialog once it is up; it is modeless, so the window goes on.
inline void WhenStraightenFormUp(TForm1& form, std::function<void(TStraightenForm*)> act)
{
    QTimer::singleShot(5, &form, [&form, act] {
        TStraightenForm* dialog = form.Straightening()->Form();
        if (dialog != nullptr && dialog->isVisible())
            act(dialog);
        else
            WhenStraightenFormUp(form, act);
    });
}
