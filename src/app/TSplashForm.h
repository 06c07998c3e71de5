#pragma once

#include <QWidget>

// The start-up window: the product banner and "Loading...", shown before the main window exists.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
};
