#pragma once

#include <QWidget>

// The start-up window: the product banner and "Loading...", shown before the main window exists.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Shows the banner and returns once it has been painted on the screen, or after a second at
    // most: a window manager maps a new window only when the event loop lets it.
    void ShowPainted();
    bool Painted() const { return painted_; }

    // Keeps the events flowing, so the banner stays drawn, until the given number of
    // milliseconds have passed since ShowPainted began.
    void KeepUpFor(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool painted_ = false;
    qint64 shownAt_ = 0;
};
