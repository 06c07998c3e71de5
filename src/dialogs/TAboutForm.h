#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// The about box: the product's texts and pictures, and the maker's web address.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // openUrl is what a click on the web address runs.
    explicit TAboutForm(UrlOpener openUrl, QWidget* parent = nullptr);

    // Opens the maker's web page.
    void Label7Click();

    QPushButton* btnOK = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label10 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UrlOpener openUrl_;
};
