#include "Ui/Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

Keyboard* Keyboard::instance() {
    static QPointer<Keyboard> keyboard;
    if (!keyboard && qApp)
        keyboard = new Keyboard(qApp);
    return keyboard;
}

Keyboard::Keyboard(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    focusChanged(QApplication::focusWidget());
}

bool Keyboard::isTextEntry(const QWidget* widget) {
    if (!widget || !widget->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    // Other widgets that take text say so by accepting input methods (a web page does while one of its fields is
    // focused).
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

void Keyboard::focusChanged(QWidget* now) {
    // Only the new focus is looked at: the old one may be a widget half way through its destruction.
    const bool visible = isTextEntry(now);
    m_entry = visible ? now : nullptr;
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible)
        Q_EMIT keyboardWillShow(kAnimationDurationMs);
    else
        Q_EMIT keyboardWillHide(kAnimationDurationMs);
}
