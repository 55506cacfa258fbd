#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Drives screens the way a user would: finds buttons by object name or text, taps them, and waits for the
// toolkit's transitions to settle.
class ScreenDriver {
public:
    // The shown, enabled button whose object name or text is nameOrText, searched from the top of the key window
    // (alerts, overlays and presented screens first) or under root when given; null when there is none.
    static QAbstractButton* findButton(const QString& nameOrText, QWidget* root = nullptr);
    // Taps that button; false when there is none.
    static bool tapButton(const QString& nameOrText, QWidget* root = nullptr);
    // Waits until no push, pop, presentation, root switch or fade is running; false on time-out.
    static bool waitForTransitions(int timeoutMs = 5000);
    // The same, but first jumps every running transition to its end: for tests that look at the settled screen and
    // not at the motion.
    static bool settle(int timeoutMs = 5000);
    // Any shown widget of that object name and type under root (the key window when null).
    template <typename T> static T* find(const QString& objectName, QWidget* root = nullptr) {
        return qobject_cast<T*>(findWidget(objectName, T::staticMetaObject, root));
    }

private:
    static QWidget* findWidget(const QString& objectName, const QMetaObject& type, QWidget* root);
};
