#include "Ui/Keyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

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

Keyboard::Content* Keyboard::contentOf(const QWidget* widget) {
    if (!widget)
        return nullptr;
    for (Content& content : m_contents) {
        if (content.view && (content.view == widget || content.view->isAncestorOf(widget)))
            return &content;
    }
    return nullptr;
}

void Keyboard::setContentFieldFocused(QWidget* view, bool focused) {
    if (!view)
        return;
    m_contents.removeIf([](const Content& content) { return content.view.isNull(); });
    Content* content = nullptr;
    for (Content& known : m_contents) {
        if (known.view == view)
            content = &known;
    }
    if (!content) {
        m_contents.append({view, false});
        content = &m_contents.last();
    }
    content->fieldFocused = focused;
    QWidget* now = QApplication::focusWidget();
    const bool holdsFocus = now && (now == view || view->isAncestorOf(now));
    if (!holdsFocus) {
        // The keyboard belongs to whatever has Qt's focus now; this view's field comes into it when the view does.
        if (m_entry && (m_entry == view || view->isAncestorOf(m_entry)))
            hide();
        return;
    }
    if (focused && !m_visible)
        show(now);
    else if (!focused)
        hide();
}

void Keyboard::forgetContent(QWidget* view) {
    m_contents.removeIf([view](const Content& content) { return content.view.isNull() || content.view == view; });
    if (m_entry && view && (m_entry == view || view->isAncestorOf(m_entry)))
        hide();
}

void Keyboard::focusChanged(QWidget* now) {
    // Only the new focus is looked at: the old one may be a widget half way through its destruction.
    bool visible = false;
    if (const Content* content = contentOf(now))
        visible = content->fieldFocused;
    else
        visible = isTextEntry(now);
    if (visible && !m_visible)
        show(now);
    else if (!visible && m_visible)
        hide();
    else if (visible)
        m_entry = now;
}

void Keyboard::show(QWidget* entry) {
    m_entry = entry;
    m_visible = true;
    Q_EMIT keyboardWillShow(kAnimationDurationMs);
}

void Keyboard::hide() {
    m_entry = nullptr;
    if (!std::exchange(m_visible, false))
        return;
    Q_EMIT keyboardWillHide(kAnimationDurationMs);
}
