#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace detail {
inline void PollModal(std::shared_ptr<std::function<void(QWidget*)>> act)
{
    QTimer::singleShot(5, [act] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            (*act)(dialog);
        else
            PollModal(act);
    });
}
} // namespace detail

// Runs act on the next modal window as soon as it is up, so a test can inspect and close a
// dialog that its command runs with exec().
inline void WhenModal(std::function<void(QWidget* dialog)> act)
{
    detail::PollModal(std::make_shared<std::function<void(QWidget*)>>(std::move(act)));
}
