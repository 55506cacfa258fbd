/*
 * Confirms a phone top-up whose number, face value and amount payable are set by the creator
 * before the view loads. Pressing submit moves m_phase out of Idle and disables the button. The
 * screen then asks whether the customer has a trade password. If so, it shows a password sheet; if
 * not, it sends the recharge with an empty password. The sheet's pay action sends the recharge,
 * while its cancel and forget actions end the submit. endSubmit returns the screen to Idle and
 * re-enables the button. A successful recharge pushes a RechargeResultsViewController built from
 * the answer's first record.
 */
#include "ViewControllers/PhoneRechargeEnterViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/TransactionPwdAlv.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/StationText.h"
#include "ViewControllers/RechargeResultsViewController.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
// The white box holds two rows, so it is 2 × 44 = 88 high.
constexpr int kRowHeight = 44;
constexpr int kCaptionX = 15;
// The caption column is 95 − 15 = 80 wide, and the value column starts at 95.
constexpr int kValueX = 95;
constexpr int kValueWidth = 190;
} // namespace

PhoneRechargeEnterViewController::PhoneRechargeEnterViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("PhoneRechargeEnterViewController"));
    // Pushed above the top-up entry, which hides the tab bar: so does this screen.
    hidesBottomBarWhenPushed = true;
}

PhoneRechargeEnterViewController::~PhoneRechargeEnterViewController() {
    // The sheet floats over the application, not over this screen: it goes with the screen.
    if (m_sheet)
        m_sheet->removeFromSuperview();
}

void PhoneRechargeEnterViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    // loadLayout creates the labels that the lines below fill in.
    loadLayout();
    NavTitle->setText(QStringLiteral("确认订单"));
    Lab_3->setText(PhoneNumber);
    // The face value as the station listed it, bounded and isolated from our words after it.
    Lab_4->setText(QStringLiteral("%1.00元").arg(StationText::isolated(RechargeAmount, StationText::kMaxLineLength)));
    Lab_5->setText(AmountPayable);
}

// The layout file: the number and the face value in a white box of two rows, the amount payable below it, and the
// submit button.
void PhoneRechargeEnterViewController::loadLayout() {
    BGView = Theme::formRow(this, QStringLiteral("BGView"), QRect(10, 15, 300, 2 * kRowHeight));
    Lab_1 = Theme::label(BGView, QStringLiteral("Lab_1"), QStringLiteral("充值号码:"), Theme::kBodySize,
                         Theme::captionColor());
    Lab_1->setGeometry(kCaptionX, 0, kValueX - kCaptionX, kRowHeight);
    Lab_3 = Theme::label(BGView, QStringLiteral("Lab_3"), QString(), Theme::kRowTitleSize, Theme::textColor());
    Lab_3->setGeometry(kValueX, 0, kValueWidth, kRowHeight);

    auto* line = new QFrame(BGView);
    line->setObjectName(QStringLiteral("rowLine"));
    // The separator sits at y = 44 between the two rows and runs from x = 15 to the box's right
    // edge.
    line->setGeometry(kCaptionX, kRowHeight, 300 - kCaptionX, 1);
    Theme::setBackground(line, Theme::borderGrey());

    Lab_2 = Theme::label(BGView, QStringLiteral("Lab_2"), QStringLiteral("充值面额:"), Theme::kBodySize,
                         Theme::captionColor());
    Lab_2->setGeometry(kCaptionX, kRowHeight, kValueX - kCaptionX, kRowHeight);
    Lab_4 = Theme::label(BGView, QStringLiteral("Lab_4"), QString(), Theme::kRowTitleSize, Theme::codeOrange());
    Lab_4->setGeometry(kValueX, kRowHeight, kValueWidth, kRowHeight);

    Lab_5 = Theme::label(this, QStringLiteral("Lab_5"), QString(), Theme::kBodySize, Theme::codeOrange());
    Lab_5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sits 5 px below the box, at y = 15 + 88 + 5 = 108. The button below sits at y = 138.
    Lab_5->setGeometry(10, 15 + 2 * kRowHeight + 5, 300, 20);

    submitBtn = Theme::primaryButton(this, QStringLiteral("submitBtn"), QStringLiteral("确认充值"));
    submitBtn->setGeometry(10, 15 + 2 * kRowHeight + 35, 300, 40);
    Theme::setTag(submitBtn, kSubmitTag);
    connect(submitBtn, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(submitBtn)); });
}

void PhoneRechargeEnterViewController::BtnAction(int tag) {
    // Ignores any other tag, and any press while a submit is running, so a double tap sends only
    // one request.
    if (tag != kSubmitTag || m_phase != Phase::Idle)
        return;
    m_phase = Phase::CheckingTradePassword;
    submitBtn->setEnabled(false);
    Request::IsTradePasswordInfoWithCustomerID(
        DataModel::shareDataSource()->CustomerID,
        AnswerHandler(this)
            .onSuccess([this](const QJsonObject& answer) { tradePasswordAnswered(answer); })
            .otherwise([this] { endSubmit(); }));
}

void PhoneRechargeEnterViewController::tradePasswordAnswered(const QJsonObject& answer) {
    // Only a value of 1 asks for the password. Any other value, including a missing field,
    // recharges with an empty password.
    if (Answer::integer(Answer::firstRecord(answer), QStringLiteral("IsTradePassword")) == 1)
        askTradePassword();
    else
        recharge(QString());
}

void PhoneRechargeEnterViewController::askTradePassword() {
    m_phase = Phase::AskingTradePassword;
    TransactionPwdAlv* sheet = TransactionPwdAlv::init();
    m_sheet = sheet;
    sheet->showWithKeyboardisShow(true);
    // The sheet's actions may fire after this screen is gone. The QPointer then reads null and the
    // action does nothing.
    const QPointer<PhoneRechargeEnterViewController> self(this);
    // The typed text goes straight into the request; the sheet wipes its field as it closes.
    sheet->setPaymentBtn([self](const QString& tradePassword) {
        if (self)
            self->recharge(tradePassword);
    });
    sheet->setCancelBtn([self] {
        if (self)
            self->endSubmit();
    });
    // Forgetting the password ends the submit just as cancelling does.
    sheet->setForgetPwdBtn([self] {
        if (self)
            self->endSubmit();
    });
}

void PhoneRechargeEnterViewController::recharge(const QString& tradePassword) {
    m_phase = Phase::Recharging;
    Request::MobileRechargeWithCustomerID(
        DataModel::shareDataSource()->CustomerID, PhoneNumber, RechargeAmount, tradePassword, QString(),
        AnswerHandler(this)
            // No answer says nothing of the recharge, which may stand.
            .noAnswerText(tooles::kOrderOutcomeUnknown)
            .always([this] { endSubmit(); })
            .onSuccess([this](const QJsonObject& answer) { rechargeSucceeded(answer); }));
}

void PhoneRechargeEnterViewController::rechargeSucceeded(const QJsonObject& answer) {
    NavigationController* navigation = navigationController();
    // Without a navigation controller nothing is pushed, though the recharge has already
    // succeeded.
    if (!navigation)
        return;
    const QJsonObject order = Answer::firstRecord(answer);
    auto* result = new RechargeResultsViewController;
    // The results screen's type comes from the order's OrderStatus, and its text from
    // StatusMessage.
    result->payResultsType =
        RechargeResultsViewController::payResultsTypeForOrderStatus(order.value(QStringLiteral("OrderStatus")));
    result->ExplainStr = Answer::text(order, QStringLiteral("StatusMessage"));
    result->isShowBtn = false;
    navigation->pushViewController(result, true);
}

// The only way back to Idle, so that submit accepts presses again.
void PhoneRechargeEnterViewController::endSubmit() {
    m_phase = Phase::Idle;
    submitBtn->setEnabled(true);
}
