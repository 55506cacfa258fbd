#pragma once

#include "Tools/Backdrop.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QPropertyAnimation;

// The sheet that asks for the trade password before an order goes to the station. It floats above the whole
// application on the top-most screen, over a dark backdrop, moves up while the keyboard is up, and reports exactly
// one outcome (cancel, pay with the typed text, forgot password) before it removes itself. The typed text is hidden,
// cannot be copied out and is wiped when the sheet closes.
//
//   TransactionPwdAlv* sheet = TransactionPwdAlv::init();
//   sheet->showWithKeyboardisShow(true);
//   sheet->setPaymentBtn([this](const QString& tradePassword) { ... });
//   sheet->setCancelBtn([this] { ... });
//   sheet->setForgetPwdBtn([this] { ... });
class TransactionPwdAlv : public QWidget {
    Q_OBJECT
public:
    enum Tag { CancelTag = 10, PayTag = 11, ForgetPwdTag = 12 };

    // The sheet as its layout file "TransactionPwdAlv" builds it.
    static TransactionPwdAlv* init();

    explicit TransactionPwdAlv(QWidget* parent = nullptr);
    ~TransactionPwdAlv() override;

    QLineEdit* TextF_1 = nullptr;
    QPushButton* PayBtn = nullptr; // enabled from 6 typed characters on

    std::function<void()> CancelBtn;
    std::function<void(const QString& tradePassword)> PaymentBtn;
    std::function<void()> ForgetPwdBtn;
    void setCancelBtn(std::function<void()> block) { CancelBtn = std::move(block); }
    void setPaymentBtn(std::function<void(const QString&)> block) { PaymentBtn = std::move(block); }
    void setForgetPwdBtn(std::function<void()> block) { ForgetPwdBtn = std::move(block); }

    // Centres the sheet on the screen and adds it, over its backdrop, to the top-most screen; with true the field
    // takes the keyboard.
    void showWithKeyboardisShow(bool isShow);
    // The three buttons: the tag's outcome (if set), then the sheet removes itself.
    void BtnAction(int tag);
    // Stops following the keyboard, takes the backdrop away, wipes the typed text and leaves the screen.
    void removeFromSuperview();

    Backdrop* backdrop() const { return m_backdrop; }

    static QColor enabledTitleColor();
    static QColor disabledTitleColor();

    // Pay can be used (from six typed characters on), with its title in the matching colour.
    void setPayEnabled(bool enabled);

protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textEdited(const QString& text);
    void keyBoardWillShow(int animationDurationMs);
    void keyBoardWillHide(int animationDurationMs);
    void moveCentreTo(const QPoint& centre, int durationMs);

    QPointer<Backdrop> m_backdrop;
    QPointer<QPropertyAnimation> m_move;
    QList<QMetaObject::Connection> m_keyboard;
    bool m_removed = false;
};
