#pragma once

#include <QString>
#include <functional>

// The messages and questions a command of the window puts to the user, in the interface
// language of the moment. The window hands every part of the window the same one; tests answer
// through the window's replaceable boxes behind it.
class Prompts {
public:
    std::function<void(const QString& title, const QString& text)> ShowMessage;
    std::function<bool(const QString& title, const QString& text)> AskQuestion;
    std::function<QString()> LangCode;

    // Runs a command's body; an error is shown in the message box and never crosses Qt's event
    // dispatch. Returns false when the body failed. A template, so the mouse handlers that run
    // through it on every move build no std::function.
    template <typename Body> bool RunCommand(Body&& body) const
    {
        try {
            body();
            return true;
        } catch (...) {
            ReportCommandError();
            return false;
        }
    }
    // Shows the error being handled in the message box; called only inside a catch block.
    void ReportCommandError() const;
};
