#include "Ui/Toast.h"

#include "Ui/ToolkitClock.h"
#include "Ui/Window.h"

#include <QLabel>
#include <QPointer>

namespace {
QPointer<QLabel> g_toast;
constexpr int kBottomGap = 60;
constexpr int kSideRoom = 40;
} // namespace

void Toast::show(const QString& text, int durationMs) {
    Window* window = Window::keyWindow();
    if (!window || text.isEmpty())
        return;
    // A newer toast replaces the one still up.
    delete g_toast.data();
    QWidget* area = window->contentArea();
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("toast"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 190); color: white; font-size: 14px;"
                                        " border-radius: 6px; padding: 8px 12px; }"));
    label->setText(text);
    window->addOverlay(label);
    // As wide as the text's lines are, so that a short message stays on one line; wrapped only where it would be
    // wider than the screen. (A wrapping label would pick a narrower width of its own.)
    const int maxWidth = area->width() - kSideRoom;
    int width = label->sizeHint().width();
    int height = label->sizeHint().height();
    if (width > maxWidth) {
        label->setWordWrap(true);
        width = maxWidth;
        height = label->heightForWidth(width);
    }
    label->setGeometry((area->width() - width) / 2, area->height() - kBottomGap - height, width, height);
    g_toast = label;
    ToolkitClock::clock().singleShot(qMax(0, durationMs), label, [label] { label->deleteLater(); });
}

QString Toast::currentText() {
    return g_toast ? g_toast->text() : QString();
}
