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
};

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
