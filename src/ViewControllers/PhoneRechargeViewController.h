#pragma once

#include "BasicViewController.h"
#include "Tools/LatestOnly.h"
#include "Tools/PickOptionsView.h"

#include <QJsonValue>
#include <QPointer>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The first step of a phone top-up: the number, looked up at the station as soon as it has 11 digits (its
// attribution and the face values it can be topped up with), one face value chosen in the picker, then on to the
// confirmation. Nothing is kept once the user goes back to the home tab.
class PhoneRechargeViewController : public BasicViewController, public PickOptionsViewdelegate {
    Q_OBJECT
public:
    enum Tag { FaceValueTag = 10, NextTag = 11 };
    static constexpr int kNumberLength = 11;
    static constexpr double kHudSeconds = 1.0;

    explicit PhoneRechargeViewController(QWidget* parent = nullptr);
    ~PhoneRechargeViewController() override;

    QLineEdit* TextF_1 = nullptr; // the number
    QLabel* PName = nullptr;      // the station's attribution text for the number
    QLabel* Lab_1 = nullptr;      // the chosen face value, as much of it as is drawn
    QFrame* View_1 = nullptr;
    QFrame* View_2 = nullptr;
    QPushButton* faceValueBtn = nullptr; // tag 10
    QPushButton* nextBtn = nullptr;      // tag 11

    // The face values of the last successful lookup, in the station's order; empty until then, and again once the
    // number in the field is no longer the one looked up.
    QStringList MoneyArr;

    // The edit filter of the number field: a change that replaces `length` characters at `location` of `text` by
    // `replacement` is allowed when the replacement holds only the digits 0 to 9 and the result has at most 11
    // characters (deleting is always allowed).
    static bool shouldChangeCharacters(const QString& text, int location, int length, const QString& replacement);
    // The face values of a lookup's Parvalue: split at every ",", pieces in order, empty ones included; no text
    // (missing, empty or not a text or number) gives none.
    static QStringList faceValues(const QJsonValue& Parvalue);

    void BtnAction(int tag);
    void PickOptionsViewSelectRow(int row, int ForNumber) override;
    // After every change the user makes to the number: the check and lookup once it has 11 digits.
    void textFieldChanged();

protected:
    void viewDidLoad() override;

private:
    void loadLayout();
    void lookUp(const QString& number);
    // Drops the attribution, the face values and the choice of a number the field no longer holds.
    void forgetLookup();
    void showFaceValue();

    // Each lookup takes a ticket: an older number's answer never lands over a newer one's.
    LatestOnly m_lookups;
    // The number whose lookup gave the attribution and MoneyArr, and the one the chosen face value in Lab_1 was
    // listed for (empty when none).
    QString m_lookedUpNumber;
    QString m_chosenForNumber;
    // The chosen face value whole, as the station listed it: what the confirmation shows and sends.
    QString m_chosenValue;
    // The values the open picker shows: its row indexes count in them, whatever lookup came since; and their number.
    QStringList m_pickerValues;
    QString m_pickerNumber;
    QPointer<PickOptionsView> m_picker;
    QLabel* m_faceValueHint = nullptr;
};
