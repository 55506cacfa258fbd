#pragma once

#include <QPointer>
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
// others follow in order. A tap calls the delegate, then the completion, then the alert closes and deletes itself.
// Title and message are plain text, drawn up to a bounded length; they scroll when taller than the window, so the
// buttons always stay in reach.
class AlertView : public QWidget {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    int tag = 0;
    void setDelegate(AlertViewDelegate* delegate);
    AlertViewDelegate* delegate() const { return m_delegate; }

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
    // Unhooks delegate from every alert still shown; called by a delegate going away while its alerts stay up.
    static void detachDelegate(AlertViewDelegate* delegate);

Q_SIGNALS:
    void clicked(int buttonIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void present();

    QWidget* m_panel = nullptr;
    QScrollArea* m_textScroll = nullptr;
    // Set when the delegate is also a QObject, so that a delegate deleted while its alert is up is not called.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_shown = false;
    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_cancelButtonIndex = -1;
    AlertViewDelegate* m_delegate = nullptr;
    std::function<void(int)> m_block;
    bool m_done = false;
};
