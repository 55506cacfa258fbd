/*
 * Finds buttons and widgets by walking a list of search roots topmost first and returning the
 * first match, checking each root itself and then its descendants. Without an explicit root, the
 * list comes from the key window's alert layer and content area, then the window itself. Tapping
 * uses the found button's click, and settling finishes running animations before waiting for the
 * animator's count to reach zero.
 */
#include "support/ScreenDriver.h"

#include "Ui/Animator.h"
#include "Ui/Window.h"

#include <QAbstractButton>
#include <QTest>

namespace {
// The places to search, topmost first: the alerts, then the children of the content area, each in reverse stacking
// order, then the window.
QList<QWidget*> searchRoots(QWidget* root) {
    if (root)
        return {root};
    QList<QWidget*> roots;
    Window* window = Window::keyWindow();
    if (!window)
        return roots;
    for (const QWidget* layer : {window->alertLayer(), window->contentArea()}) {
        const QObjectList children = layer->children();
        // Later children stack above earlier ones, so walking backwards puts the topmost visible
        // child first.
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            if (auto* widget = qobject_cast<QWidget*>(children.at(i)); widget && widget->isVisible())
                roots.append(widget);
        }
    }
    roots.append(window);
    return roots;
}

bool matches(QAbstractButton* button, const QString& nameOrText) {
    if (button->objectName() == nameOrText)
        return true;
    QString text = button->text();
    // Mnemonic markers are dropped, so a button text "&Save" matches "Save".
    text.remove(QLatin1Char('&'));
    return text == nameOrText;
}
} // namespace

QAbstractButton* ScreenDriver::findButton(const QString& nameOrText, QWidget* root) {
    for (QWidget* searchRoot : searchRoots(root)) {
        // findChildren leaves out the object itself, so the root is tested on its own first.
        if (auto* self = qobject_cast<QAbstractButton*>(searchRoot);
            self && self->isVisible() && self->isEnabled() && matches(self, nameOrText))
            return self;
        const QList<QAbstractButton*> buttons = searchRoot->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            if (button->isVisible() && button->isEnabled() && matches(button, nameOrText))
                return button;
        }
    }
    return nullptr;
}

bool ScreenDriver::tapButton(const QString& nameOrText, QWidget* root) {
    QAbstractButton* button = findButton(nameOrText, root);
    if (!button)
        return false;
    button->click();
    return true;
}

bool ScreenDriver::waitForTransitions(int timeoutMs) {
    return QTest::qWaitFor([] { return Animator::runningCount() == 0; }, timeoutMs);
}

bool ScreenDriver::settle(int timeoutMs) {
    Animator::finishAll();
    return waitForTransitions(timeoutMs);
}

QWidget* ScreenDriver::findWidget(const QString& objectName, const QMetaObject& type, QWidget* root) {
    for (QWidget* searchRoot : searchRoots(root)) {
        if (searchRoot->objectName() == objectName && type.cast(searchRoot))
            return searchRoot;
        const QList<QWidget*> widgets = searchRoot->findChildren<QWidget*>(objectName);
        for (QWidget* widget : widgets) {
            // type.cast accepts the type or any subclass of it.
            if (widget->isVisible() && type.cast(widget))
                return widget;
        }
    }
    return nullptr;
}
