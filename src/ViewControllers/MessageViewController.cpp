#include "ViewControllers/MessageViewController.h"

#include "Cells/MessageTableViewCell.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/TableView.h"
#include "ViewControllers/NoticeDetailsViewController.h"

#include <QLabel>

MessageViewController::MessageViewController(QWidget* parent)
    : BasicViewController(parent), PagedRows(MessageTableViewCell::kHeight) {
    setObjectName(QStringLiteral("MessageViewController"));
    // Read when the screen is pushed, which may come before its view loads.
    hidesBottomBarWhenPushed = true;
}

MessageViewController::~MessageViewController() = default;

void MessageViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("消息"));
    loadLayout();
    tooles::SetTableHiddenMoreLine(tableView);

    DataSource = new PagedList(this);
    DataSource->setRecordsMember(QStringLiteral("Message"));
    DataSource->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
        PageNum = pageIndex.toLongLong();
        Request::GetMailboxInfoWithCustomerID(DataModel::shareDataSource()->CustomerID, pageIndex,
                                              std::move(completion));
    });
    DataSource->setEmptyView([this](bool shown) { showNoDataView(shown, kEmptyText); });
    connect(DataSource, &PagedList::changed, tableView, &TableView::reloadData);
    // The pull-down header asks for page 1, the pull-up footer for the next page; page 1 at once.
    DataSource->attach(tableView);
    DataSource->reload();
}

// The layout file: the list over the whole screen.
void MessageViewController::loadLayout() {
    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setBackgroundColor(Qt::white);
    viewDidLayoutSubviews();
}

void MessageViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (tableView)
        tableView->setGeometry(rect());
}

TableViewCell* MessageViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<MessageTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(MessageTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = MessageTableViewCell::create();
    const QJsonObject message = DataSource->records().value(indexPath.row);
    Theme::setStationText(cell->Lab_1, Answer::text(message, QStringLiteral("MessageTitle")));
    // "date time": the first piece is the date, the last the time.
    const QStringList pieces = Answer::text(message, QStringLiteral("SendedTime")).split(u' ');
    Theme::setStationText(cell->Lab_2, pieces.constFirst());
    Theme::setStationText(cell->Lab_3, pieces.constLast());
    cell->isReadView->setVisible(Answer::text(message, QStringLiteral("Status")) != kReadStatus);
    return cell;
}

void MessageViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A second tap while the detail slides in opens nothing and marks nothing.
    if (!canPushFromTap())
        return;
    const QString pid = Answer::text(DataSource->records().value(indexPath.row), QStringLiteral("PID"));
    auto* detail = new NoticeDetailsViewController;
    detail->PID = pid;
    detail->NavTitleText = QStringLiteral("消息详情");
    detail->DType = 1;
    // Before the detail asks for the message, so that the station counts it read first.
    Request::ReadMessageWithCustomerID(
        DataModel::shareDataSource()->CustomerID, pid,
        AnswerHandler(this).silentRefusal().onSuccess([this, pid](const QJsonObject&) { markRead(pid); }));
    pushFromTap(detail);
}

void MessageViewController::markRead(const QString& pid) {
    bool marked = false;
    for (QJsonObject& message : DataSource->records()) {
        if (Answer::text(message, QStringLiteral("PID")) == pid &&
            Answer::text(message, QStringLiteral("Status")) != kReadStatus) {
            message.insert(QStringLiteral("Status"), kReadStatus);
            marked = true;
        }
    }
    if (marked)
        tableView->reloadData();
}
