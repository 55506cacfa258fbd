#include "ViewControllers/PhoneRechargeViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "ViewControllers/PhoneRechargeEnterViewController.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {
// Holds the number field to the screen's edit filter. A line edit offers the whole proposed text; the filter judges
// the change itself, so the validator works out which characters were replaced by which, against the text the field
// last held.
class EditFilter final : public QValidator {
public:
    explicit EditFilter(QLineEdit* field) : QValidator(field) {
        m_accepted = field->text();
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    }

    State validate(QString& input, int& pos) const override {
        Q_UNUSED(pos)
        if (input == m_accepted)
            return Acceptable;
        const qsizetype shorter = qMin(input.size(), m_accepted.size());
        qsizetype prefix = 0;
        while (prefix < shorter && input.at(prefix) == m_accepted.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               input.at(input.size() - 1 - suffix) == m_accepted.at(m_accepted.size() - 1 - suffix))
            ++suffix;
        const QString replacement = input.mid(prefix, input.size() - prefix - suffix);
        const int replaced = int(m_accepted.size() - prefix - suffix);
        return PhoneRechargeViewController::shouldChangeCharacters(m_accepted, int(prefix), replaced, replacement)
                   ? Acceptable
                   : Invalid;
    }

private:
    QString m_accepted;
};

constexpr int kBoxInset = 10;
constexpr int kBoxWidth = 300;
} // namespace

PhoneRechargeViewController::PhoneRechargeViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("PhoneRechargeViewController"));
    // Read when the screen is pushed, which comes before its view loads.
    hidesBottomBarWhenPushed = true;
}

PhoneRechargeViewController::~PhoneRechargeViewController() {
    // An open picker lives on the window, not on this screen: it closes with the screen.
    if (m_picker)
        m_picker->dismiss();
}

bool PhoneRechargeViewController::shouldChangeCharacters(const QString& text, int location, int length,
                                                         const QString& replacement) {
    Q_UNUSED(location)
    for (const QChar c : replacement) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return text.size() - length + replacement.size() <= kNumberLength;
}

QStringList PhoneRechargeViewController::faceValues(const QJsonValue& Parvalue) {
    const QString text = Answer::text(Parvalue);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char(','));
}

void PhoneRechargeViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    loadLayout();
    NavTitle->setText(QStringLiteral("手机充值"));
    TextF_1->setValidator(new EditFilter(TextF_1));
    connect(TextF_1, &QLineEdit::textEdited, this, &PhoneRechargeViewController::textFieldChanged);
    connect(TextF_1, &QLineEdit::returnPressed, TextF_1, [this] { TextF_1->clearFocus(); });
}

// The layout file: the number with its attribution in the first box, the face value in the second (the whole box
// is its button), and the next button.
void PhoneRechargeViewController::loadLayout() {
    View_1 = Theme::formRow(this, QStringLiteral("View_1"), QRect(kBoxInset, 15, kBoxWidth, 70));
    TextF_1 = Theme::formField(View_1, QStringLiteral("TextF_1"), QRect(kBoxInset, 6, kBoxWidth - 2 * kBoxInset, 36),
                               QStringLiteral("请输入需要充值的手机号码"));
    TextF_1->setFont(Theme::font(Theme::kTitleSize));
    TextF_1->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    PName = Theme::label(View_1, QStringLiteral("PName"), QString(), Theme::kSmallSize, Theme::noteGrey());
    PName->setGeometry(kBoxInset, 44, kBoxWidth - 2 * kBoxInset, 18);

    View_2 = Theme::formRow(this, QStringLiteral("View_2"), QRect(kBoxInset, 100, kBoxWidth, 44),
                            QStringLiteral("充值面额"), 70);
    Lab_1 = Theme::label(View_2, QStringLiteral("Lab_1"), QString(), Theme::kRowTitleSize, Theme::codeOrange());
    Lab_1->setGeometry(90, 0, 150, 44);
    m_faceValueHint = Theme::label(View_2, QStringLiteral("faceValueHint"), QStringLiteral("请选择"), Theme::kBodySize,
                                   Theme::noteGrey());
    m_faceValueHint->setGeometry(90, 0, 150, 44);
    QLabel* arrow = Theme::label(View_2, QStringLiteral("faceValueArrow"), QStringLiteral("▼"), Theme::kNoteSize,
                                 Theme::noteGrey());
    arrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    arrow->setGeometry(kBoxWidth - 40, 0, 30, 44);
    faceValueBtn = Theme::imageButton(View_2, QStringLiteral("faceValueBtn"));
    faceValueBtn->setGeometry(0, 0, kBoxWidth, 44);
    Theme::setTag(faceValueBtn, FaceValueTag);
    connect(faceValueBtn, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(faceValueBtn)); });

    nextBtn = Theme::primaryButton(this, QStringLiteral("nextBtn"), QStringLiteral("下一步"));
    nextBtn->setGeometry(kBoxInset, 164, kBoxWidth, 40);
    Theme::setTag(nextBtn, NextTag);
    connect(nextBtn, &QPushButton::clicked, this, [this] { BtnAction(Theme::tagOf(nextBtn)); });
}

void PhoneRechargeViewController::textFieldChanged() {
    const QString number = TextF_1->text();
    // What was looked up belongs to the number it was looked up for: another number in the field drops it, so a
    // top-up never goes on with the attribution and the face value of a number the customer has since changed.
    if (number != m_lookedUpNumber)
        forgetLookup();
    if (number.size() != kNumberLength)
        return;
    BasicViewtapViewTapped();
    if (!tooles::isMobileNumber(number)) {
        TextF_1->clear();
        PName->clear();
        tooles::showHUDWithText(QStringLiteral("无效的手机号码"), kHudSeconds);
        return;
    }
    lookUp(number);
}

void PhoneRechargeViewController::forgetLookup() {
    // A lookup still on its way is for a number no longer in the field.
    m_lookups.supersede();
    m_lookedUpNumber.clear();
    m_chosenForNumber.clear();
    m_chosenValue.clear();
    PName->clear();
    MoneyArr.clear();
    Lab_1->clear();
    showFaceValue();
}

void PhoneRechargeViewController::lookUp(const QString& number) {
    Request::MobileAttributionWithCustomerID(
        DataModel::shareDataSource()->CustomerID, number,
        AnswerHandler(this).latestOnly(m_lookups).onSuccess([this, number](const QJsonObject& answer) {
            const QJsonObject record = Answer::firstRecord(answer);
            Theme::setStationText(PName, Answer::text(record, QStringLiteral("PName")));
            MoneyArr = faceValues(record.value(QStringLiteral("Parvalue")));
            m_lookedUpNumber = number;
        }));
}

void PhoneRechargeViewController::BtnAction(int tag) {
    switch (tag) {
    case FaceValueTag:
        if (TextF_1->text().isEmpty()) {
            tooles::showHUDWithText(QStringLiteral("请先输入需要充值的电话号码"), kHudSeconds);
            return;
        }
        if (MoneyArr.isEmpty()) {
            tooles::showHUDWithText(QStringLiteral("未获取到充值金额"), kHudSeconds);
            return;
        }
        if (m_picker && !m_picker->isDismissing())
            return;
        m_pickerValues = MoneyArr;
        m_pickerNumber = m_lookedUpNumber;
        m_picker = new PickOptionsView(m_pickerValues);
        m_picker->setObjectName(QStringLiteral("faceValuePicker"));
        m_picker->setDelegate(this);
        m_picker->show();
        return;
    case NextTag: {
        if (TextF_1->text().isEmpty()) {
            tooles::showHUDWithText(QStringLiteral("请输入需要充值的手机号"), kHudSeconds);
            return;
        }
        // Only a face value chosen for exactly the number now in the field goes on.
        if (m_chosenValue.isEmpty() || m_chosenForNumber != TextF_1->text()) {
            tooles::showHUDWithText(QStringLiteral("请选择需要充值的金额"), kHudSeconds);
            return;
        }
        auto* enter = new PhoneRechargeEnterViewController;
        enter->PhoneNumber = TextF_1->text();
        enter->RechargeAmount = m_chosenValue;
        pushFromTap(enter);
        return;
    }
    default:
        return;
    }
}

void PhoneRechargeViewController::PickOptionsViewSelectRow(int row, int ForNumber) {
    Q_UNUSED(ForNumber)
    if (row < 0 || row >= m_pickerValues.size())
        return;
    // Values listed for a number the field no longer holds are not chosen.
    if (m_pickerNumber != m_lookedUpNumber)
        return;
    m_chosenValue = m_pickerValues.at(row);
    Theme::setStationText(Lab_1, m_chosenValue);
    m_chosenForNumber = m_pickerNumber;
    showFaceValue();
}

void PhoneRechargeViewController::showFaceValue() {
    m_faceValueHint->setVisible(m_chosenValue.isEmpty());
}
