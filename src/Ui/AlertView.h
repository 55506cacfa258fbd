#pragma once

#include "Ui/WeakInterface.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class AlertView;
class QScrollArea;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) = 0;
};

// A non-blocking alert drawn inside the key window. Buttons are indexed: the cancel button (when given) is 0, the
// others follow in order. A tap goes one way: to the completion when one was given, else to the delegate; then the
// alert closes and deletes itself. Title and message are plain text, drawn up to a bounded length; they scroll when
// taller than the window, so the buttons always stay in reach.
class AlertView : public QWidget {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    int tag = 0;
    void setDelegate(AlertViewDelegate* delegate);
    AlertViewDelegate* delegate() const { return m_delegate.get(); }

    void show();
    // Shows the alert and hands the tapped button's index to the block, which replaces the delegate (no block:
    // the alert keeps its delegate).
    void showAlertViewWithCompleteBlock(std::function<void(int buttonIndex)> block);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    int cancelButtonIndex() const { return m_cancelButtonIndex; }

    // As a tap on the button (used by the buttons and by tests).
    void clickButtonAtIndex(int index);
    // Taps the first button with this title; false when there is none.
    bool clickButtonWithTitle(const QString& title);

    // The alerts now shown, oldest first.
    static QList<AlertView*> visibleAlerts();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void present();

    QWidget* m_panel = nullptr;
    QScrollArea* m_textScroll = nullptr;
    bool m_shown = false;
    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelButtonIndex = -1;
    // Held weakly: a delegate screen closed while its alert is up is not called (nor needs to detach).
    WeakInterface<AlertViewDelegate> m_delegate;
    std::function<void(int)> m_block;
    bool m_done = false;
};
