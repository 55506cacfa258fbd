#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;

// The status tabs above the order records: "全部", "交易成功", "正在充值", "交易取消" (tags 10 to 13), the first one
// chosen at first. A tap chooses its tab and hands the tab's status code to UpLoadStatus, also for the tab that was
// already chosen.
class OrderRecordTopView : public QWidget {
    Q_OBJECT
public:
    // The bar as its layout file builds it.
    static OrderRecordTopView* create();

    explicit OrderRecordTopView(QWidget* parent = nullptr);

    std::function<void(const QString& status)> UpLoadStatus;

    void BtnAction(QPushButton* sender);

    // The status code a tab sends ("0", "1", "2", "4"); empty for any other tag.
    static QString statusOfTag(int tag);
    QList<QPushButton*> buttons() const;

    static constexpr int kHeight = 44;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();
};
