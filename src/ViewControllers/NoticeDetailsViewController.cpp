#include "ViewControllers/NoticeDetailsViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

NoticeDetailsViewController::NoticeDetailsViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("NoticeDetailsViewController"));
}

NoticeDetailsViewController::~NoticeDetailsViewController() = default;

void NoticeDetailsViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(NavTitleText);

    if (showDismissBtn) {
        DismissBtn = Theme::barButton(QStringLiteral("DismissBtn"), QStringLiteral("取消"));
        DismissBtn->setFixedSize(44, 44);
        connect(DismissBtn, &QPushButton::clicked, this, &NoticeDetailsViewController::dismissAction);
        navigationItem().leftItems = {DismissBtn};
        navigationItemChanged();
        showDismissBtn = false;
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(15, 15, 15, 15);
    TitleLab = Theme::label(content, QStringLiteral("TitleLab"));
    TitleLab->setFont(Theme::font(Theme::kTitleSize, true));
    TimeLab = Theme::label(content, QStringLiteral("TimeLab"), QString(), Theme::kNoteSize, Theme::noteGrey());
    ContentLab = Theme::label(content, QStringLiteral("ContentLab"));
    for (QLabel* label : {TitleLab, TimeLab, ContentLab}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    DataModel* model = DataModel::shareDataSource();
    if (DType == 0) {
        Request::GetSystemNewInfoWithCustomerID(model->CustomerID, PID,
                                                AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                                                    const QJsonObject record = Answer::firstRecord(answer);
                                                    showDetail(Answer::text(record, QStringLiteral("NewsTitle")),
                                                               Answer::text(record, QStringLiteral("PublishTime")),
                                                               Answer::text(record, QStringLiteral("NewsContent")));
                                                }));
    } else {
        Request::SeeMessageWithCustomerID(
            model->CustomerID, PID, AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                const QJsonObject record = Answer::firstRecord(answer, QStringLiteral("Message"));
                showDetail(Answer::text(record, QStringLiteral("MessageTitle")),
                           Answer::text(record, QStringLiteral("SendedTime")),
                           Answer::text(record, QStringLiteral("MessageContent")));
            }));
    }
}

void NoticeDetailsViewController::showDetail(const QString& title, const QString& time, const QString& content) {
    Theme::setStationText(TitleLab, title);
    Theme::setStationText(TimeLab, time);
    Theme::setStationText(ContentLab, content);
}

void NoticeDetailsViewController::dismissAction() {
    // The screen sits inside a presented navigation controller: dismiss the nearest presented screen.
    ViewController* presented = this;
    while (presented && !presented->presentingViewController())
        presented = presented->parentViewController();
    (presented ? presented : this)->dismissViewController(true);
}
