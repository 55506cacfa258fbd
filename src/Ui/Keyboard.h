#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The phone's keyboard as a desktop has it: it is up while a text entry has the focus (a line edit, a text editor, or
// a page's field in a web view) and goes down when the focus leaves the entries. Views that follow the keyboard listen
// to its will-show and will-hide notices, which carry the length of the keyboard's animation.
class Keyboard : public QObject {
    Q_OBJECT
public:
    static Keyboard* instance();

    bool isVisible() const { return m_visible; }
    // The entry that holds the keyboard now, or null.
    QWidget* entry() const { return m_entry; }

    // True for a widget that takes typed text.
    static bool isTextEntry(const QWidget* widget);

    // A view whose content has text fields of its own, which Qt's focus does not see (a web page), says whether one
    // of them has the focus now. From then on the view decides for itself and every widget in it: the keyboard is up
    // while one of its fields has the focus and Qt's focus is in the view, and each field that loses the focus takes
    // the keyboard down with it, also when another field of the view takes it next.
    void setContentFieldFocused(QWidget* view, bool focused);
    // The view goes: it decides no more.
    void forgetContent(QWidget* view);

    static constexpr int kAnimationDurationMs = 250;
    // The height a phone's keyboard takes from the bottom of the screen.
    static constexpr int kHeight = 216;

Q_SIGNALS:
    void keyboardWillShow(int animationDurationMs);
    void keyboardWillHide(int animationDurationMs);

private:
    explicit Keyboard(QObject* parent);
    void focusChanged(QWidget* now);
    void show(QWidget* entry);
    void hide();

    struct Content {
        QPointer<QWidget> view;
        bool fieldFocused = false;
    };
    // The view of a content that holds widget, or null.
    Content* contentOf(const QWidget* widget);

    bool m_visible = false;
    QPointer<QWidget> m_entry;
    QList<Content> m_contents;
};
