#pragma once

#include <QString>
#include <stdexcept>

namespace arealyx {

// A failure whose message is meant for the user as it stands; the application shows it in a box.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace arealyx
