#pragma once

#include "BasicViewController.h"
#include "Request/RequestCompletion.h"

class QLabel;
class QPushButton;

// The detail of a system notice (DType 0) or of a personal message (any other DType). The creator sets the four
// properties before the screen is shown.
class NoticeDetailsViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit NoticeDetailsViewController(QWidget* parent = nullptr);
    ~NoticeDetailsViewController() override;

    int DType = 0;
    Arg PID;
    QString NavTitleText;
    // When set, the screen offers "取消", which dismisses the presented screen; the flag is then cleared.
    bool showDismissBtn = false;

    QLabel* TitleLab = nullptr;
    QLabel* TimeLab = nullptr;
    QLabel* ContentLab = nullptr;
    QPushButton* DismissBtn = nullptr;

protected:
    void viewDidLoad() override;

private:
    void dismissAction();
    void showDetail(const QString& title, const QString& time, const QString& content);
};
