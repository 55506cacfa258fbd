#pragma once

#include "BasicViewController.h"
#include "Tools/PagedList.h"
#include "Ui/TableViewDelegate.h"

#include <QString>

class TableView;

// The customer's personal messages, page by page, a dot on each unread one. A row opens the message, telling the
// station first that it has been read; once the station agrees, the row loses its dot for good.
class MessageViewController : public BasicViewController, public PagedRows {
    Q_OBJECT
public:
    explicit MessageViewController(QWidget* parent = nullptr);
    ~MessageViewController() override;

    static inline const QString kEmptyText = QStringLiteral("抱歉,没有找到相关的数据!");
    static inline const QString kReadStatus = QStringLiteral("已读");

    TableView* tableView = nullptr;
    // The page number of the last request; 0 before the first.
    qint64 PageNum = 0;

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void loadLayout();
    // The station has marked the message read: so do its rows.
    void markRead(const QString& pid);
};
