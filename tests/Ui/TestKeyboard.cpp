#include "Ui/Keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The keyboard is up exactly while a text entry holds the focus.
class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void upWhileAnEntryHasTheFocus() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* name = new QLineEdit;
        auto* password = new QLineEdit;
        password->setEchoMode(QLineEdit::Password);
        auto* readOnly = new QLineEdit;
        readOnly->setReadOnly(true);
        auto* button = new QPushButton(QStringLiteral("确定"));
        for (QWidget* widget : {static_cast<QWidget*>(name), static_cast<QWidget*>(password),
                                static_cast<QWidget*>(readOnly), static_cast<QWidget*>(button)})
            layout->addWidget(widget);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();

        Keyboard* keyboard = Keyboard::instance();
        QSignalSpy shown(keyboard, &Keyboard::keyboardWillShow);
        QSignalSpy hidden(keyboard, &Keyboard::keyboardWillHide);
        QVERIFY(!keyboard->isVisible());

        name->setFocus();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), Keyboard::kAnimationDurationMs);
        QVERIFY(keyboard->isVisible());
        QCOMPARE(keyboard->entry(), name);
        // From one entry to the next the keyboard stays up; a hidden entry is an entry too.
        password->setFocus();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(hidden.count(), 0);
        readOnly->setFocus();
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!keyboard->isVisible());
        name->setFocus();
        QCOMPARE(shown.count(), 2);
        button->setFocus();
        QCOMPARE(hidden.count(), 2);

        // An entry that goes away while it holds the focus takes the keyboard with it.
        password->setFocus();
        QCOMPARE(shown.count(), 3);
        delete password;
        QCOMPARE(hidden.count(), 3);
        QVERIFY(!keyboard->entry());
    }

    // A view whose content has fields of its own (a web page) says when one of them has the focus: the keyboard is up
    // while one has and Qt's focus is in the view, and each field that loses the focus takes it down, also when the
    // next field of the view takes it at once.
    void upWhileAFieldOfAViewsContentHasTheFocus() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* name = new QLineEdit;
        auto* view = new QWidget;
        auto* page = new QWidget(view);
        page->setFocusPolicy(Qt::StrongFocus);
        // What the engine's widget may say of itself does not count once the view speaks for it.
        page->setAttribute(Qt::WA_InputMethodEnabled);
        auto* button = new QPushButton(QStringLiteral("立即购买"));
        for (QWidget* widget : {static_cast<QWidget*>(name), view, static_cast<QWidget*>(button)})
            layout->addWidget(widget);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();

        Keyboard* keyboard = Keyboard::instance();
        QSignalSpy shown(keyboard, &Keyboard::keyboardWillShow);
        QSignalSpy hidden(keyboard, &Keyboard::keyboardWillHide);
        keyboard->setContentFieldFocused(view, false);
        page->setFocus();
        QVERIFY(!keyboard->isVisible());
        keyboard->setContentFieldFocused(view, true);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(keyboard->entry(), page);
        // From one field of the page to the next: down and up again.
        keyboard->setContentFieldFocused(view, false);
        keyboard->setContentFieldFocused(view, true);
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(shown.count(), 2);
        // The buy button takes Qt's focus: down once, whenever the page says its field lost it too.
        button->setFocus();
        QCOMPARE(hidden.count(), 2);
        keyboard->setContentFieldFocused(view, false);
        QCOMPARE(hidden.count(), 2);
        // Back on the page, the keyboard waits for the page's field.
        page->setFocus();
        QCOMPARE(shown.count(), 2);
        keyboard->setContentFieldFocused(view, true);
        QCOMPARE(shown.count(), 3);
        // From the page's field to an entry of ours the keyboard stays up.
        name->setFocus();
        keyboard->setContentFieldFocused(view, false);
        QCOMPARE(hidden.count(), 2);
        QCOMPARE(keyboard->entry(), name);
        // A view that goes takes its field's keyboard with it.
        page->setFocus();
        keyboard->setContentFieldFocused(view, true);
        QVERIFY(keyboard->isVisible());
        keyboard->forgetContent(view);
        QCOMPARE(hidden.count(), 4);
        QVERIFY(!keyboard->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
