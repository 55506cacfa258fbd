#pragma once

#include "BasicViewController.h"
#include "Request/RequestCompletion.h"

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class WrappedLabel;

// The detail of a system notice (DType 0) or of a personal message (any other DType): title, time and body, each
// label as tall as its text, in a view that scrolls. The creator sets the four properties before the screen is shown.
// The title and the body are shown whole, however long: they are laid out a piece per pass of the event loop, and the
// labels below and the scrolling content grow as they go.
class NoticeDetailsViewController : public BasicViewController {
    Q_OBJECT
public:
    // Space between the labels, and below the last one.
    static constexpr int kSpacing = 10;

    explicit NoticeDetailsViewController(QWidget* parent = nullptr);
    ~NoticeDetailsViewController() override;

    int DType = 0;
    Arg PID;
    QString NavTitleText;
    // When set, the screen offers "取消", which dismisses the presented screen; the flag is then cleared.
    bool showDismissBtn = false;

    QScrollArea* scrollView = nullptr;
    QLabel* Lab_1 = nullptr; // title
    QLabel* Lab_2 = nullptr; // time
    QLabel* Lab_3 = nullptr; // body
    QPushButton* dismissButton = nullptr;

    // The "取消" button's action: the presented stack with this screen in it goes.
    void DismissBtn();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadLayout();
    void showDetail(const QString& title, const QString& time, const QString& content);
    void layoutLabels();

    struct Record {
        QString title;
        QString time;
        QString content;
    };
    // The record shown, once a successful answer has brought one.
    std::optional<Record> m_record;
    QWidget* m_content = nullptr;
    // Lab_1 and Lab_3: wrapped, laid out once per width, in pieces.
    WrappedLabel* m_title = nullptr;
    WrappedLabel* m_body = nullptr;
};
