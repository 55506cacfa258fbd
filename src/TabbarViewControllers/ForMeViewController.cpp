#include "TabbarViewControllers/ForMeViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Ui/StationText.h"

#include <QLabel>
#include <QVBoxLayout>

ForMeViewController::ForMeViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("ForMeViewController"));
}

void ForMeViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("我的"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    NameLab = Theme::label(this, QStringLiteral("NameLab"));
    BalanceLab = Theme::label(this, QStringLiteral("BalanceLab"));
    MessageLab = Theme::label(this, QStringLiteral("MessageLab"));
    for (QLabel* label : {NameLab, BalanceLab, MessageLab})
        layout->addWidget(label);
    layout->addStretch();
}

void ForMeViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    DataModel* model = DataModel::shareDataSource();
    // Until this tab is built in full it shows what it has and nothing on a refusal.
    Request::GetUserInfoWithCustomerID(model->CustomerID,
                                       AnswerHandler(this).silentRefusal().onSuccess([this](const QJsonObject& answer) {
                                           DataModel::shareDataSource()->UserInfo = Answer::firstRecord(answer);
                                           reloadData();
                                       }));
    Request::GetFinanceinfoWithCustomerID(
        model->CustomerID, AnswerHandler(this).silentRefusal().onSuccess([this](const QJsonObject& answer) {
            DataModel::shareDataSource()->FinanceInfo = Answer::firstRecord(answer);
            reloadData();
        }));
    UpLoadBadgeNumberAndBlock([this](qint64, const QJsonValue& countValue) {
        m_messageCount = countValue;
        reloadData();
    });
}

void ForMeViewController::reloadData() {
    const DataModel* model = DataModel::shareDataSource();
    // Each station text is isolated from our words beside it: its direction marks end with it.
    NameLab->setText(QStringLiteral("%1  %2").arg(
        StationText::isolated(Answer::text(model->UserInfo, QStringLiteral("CustomerName"))),
        StationText::isolated(Answer::text(model->UserInfo, QStringLiteral("CustomerLevel")))));
    BalanceLab->setText(QStringLiteral("余额: %1")
                            .arg(StationText::isolated(Answer::text(model->FinanceInfo, QStringLiteral("Balance")))));
    MessageLab->setText(QStringLiteral("未读消息: %1").arg(StationText::isolated(Answer::text(m_messageCount))));
}
