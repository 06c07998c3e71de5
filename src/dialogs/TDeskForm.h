#pragma once

#include <QWidget>

class QLabel;

// The please-wait window shown while a calculation runs: borderless, on top, centred.
class TDeskForm : public QWidget {
    Q_OBJECT
public:
    explicit TDeskForm(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);

private:
    QLabel* panel_ = nullptr;
};
