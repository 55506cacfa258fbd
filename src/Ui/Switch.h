#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch. valueChanged reports only the user's taps; setOn() changes the state without any signal, so a
// screen can show a stored state without acting on it.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onTint = QColor(76, 217, 100);
};
