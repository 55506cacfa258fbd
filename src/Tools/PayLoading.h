#pragma once

#include "Tools/Backdrop.h"

#include <QPointer>
#include <QWidget>

// The small box shown while an order waits for the station. Its nearly clear backdrop covers the top-most screen,
// so nothing beneath can be used until it is dismissed. Made, shown once and dismissed once: every wait makes a new
// one.
class PayLoading : public QWidget {
    Q_OBJECT
public:
    // The overlay as its layout file "PayLoading" builds it, with a clear background and a rounded box.
    static PayLoading* init();

    explicit PayLoading(QWidget* parent = nullptr);
    ~PayLoading() override;

    QWidget* backView = nullptr; // the visible box

    // Centres the overlay on the screen and adds it, over its backdrop, to the top-most screen.
    void show();
    // Takes the backdrop and the overlay away at once.
    void dismiss();

    Backdrop* backdrop() const { return m_backdrop; }

    static constexpr int kCornerRadius = 5;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<Backdrop> m_backdrop;
    bool m_dismissed = false;
};
