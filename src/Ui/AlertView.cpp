#include "Ui/AlertView.h"

#include "Ui/KineticScroll.h"
#include "Ui/StationText.h"
#include "Ui/Window.h"
#include "Ui/WrappedLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
QList<AlertView*> g_visibleAlerts;
constexpr int kPanelWidth = 270;
// Room left above and below the panel when its texts would fill the window.
constexpr int kWindowMargin = 20;
// The texts' side margins inside the panel.
constexpr int kTextMargin = 16;

// The lines of text laid out at width, as (start, length).
QList<QPair<int, int>> lineSpans(const QString& text, const QFont& font, int width, QTextOption::WrapMode mode) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(mode);
    layout.setTextOption(option);
    QList<QPair<int, int>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return spans;
}

// Characters as a reader counts them: blanks left out, a letter with its marks (or a surrogate pair) one.
int visibleCharacters(const QString& text) {
    const QString trimmed = text.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

// At most this many paragraphs are balanced: a text that long scrolls, and its first lines are what is read.
constexpr int kMaxBalancedParagraphs = 8;

// Where to break the last two lines of a paragraph (tail: their text) so that the last line holds more than a
// single character: at the narrowest width that still holds them on two lines, and only where a line may break
// (never inside a word). The length of the first line, or -1 where no such break exists.
qsizetype balancedBreak(const QString& tail, const QFont& font, int width) {
    int low = 1;
    int high = width;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (lineSpans(tail, font, middle, QTextOption::WordWrap).size() <= 2)
            high = middle;
        else
            low = middle + 1;
    }
    const QList<QPair<int, int>> lines = lineSpans(tail, font, high, QTextOption::WordWrap);
    if (lines.size() != 2 || tail.left(lines.at(1).first).trimmed().isEmpty() ||
        visibleCharacters(tail.mid(lines.at(1).first)) < 2)
        return -1;
    return lines.at(1).first;
}

// The text with line breaks put in where, laid out at width as the alert's labels lay it out, a paragraph would
// end with a single character alone on its last line. One layout of the text and a few of two lines each.
QString balancedText(const QString& text, const QFont& font, int width) {
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QList<QPair<int, int>> lines = lineSpans(laid, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
    const auto endsParagraph = [&](qsizetype i) {
        const auto [start, length] = lines.at(i);
        return i == lines.size() - 1 || (length > 0 && laid.at(start + length - 1) == QChar::LineSeparator);
    };
    // The breaks to put in, as (end of the kept first line, start of the moved text).
    QList<QPair<qsizetype, qsizetype>> breaks;
    for (qsizetype i = 1; i < lines.size() && breaks.size() < kMaxBalancedParagraphs; ++i) {
        if (!endsParagraph(i) || endsParagraph(i - 1))
            continue;
        const auto [start, length] = lines.at(i);
        QString last = laid.mid(start, length);
        last.remove(QChar::LineSeparator);
        if (visibleCharacters(last) != 1)
            continue;
        const qsizetype tailStart = lines.at(i - 1).first;
        QString tail = laid.mid(tailStart, start + length - tailStart);
        tail.remove(QChar::LineSeparator);
        const qsizetype cut = balancedBreak(tail, font, width);
        if (cut < 0)
            continue;
        qsizetype keptEnd = tailStart + cut;
        while (keptEnd > tailStart && laid.at(keptEnd - 1).isSpace())
            --keptEnd;
        breaks.append({keptEnd, tailStart + cut});
    }
    QString result = text;
    for (qsizetype i = breaks.size() - 1; i >= 0; --i)
        result.replace(breaks.at(i).first, breaks.at(i).second - breaks.at(i).first, QStringLiteral("\n"));
    return result;
}
} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title), m_message(message) {
    setObjectName(QStringLiteral("alertView"));
    setDelegate(delegate);
    // Without a cancel button the other buttons are numbered from 0.
    if (!cancelButtonTitle.isEmpty()) {
        m_buttonTitles.append(cancelButtonTitle);
        m_cancelButtonIndex = 0;
    }
    m_buttonTitles.append(otherButtonTitles);
    hide();
}

AlertView::~AlertView() {
    g_visibleAlerts.removeAll(this);
}

void AlertView::setDelegate(AlertViewDelegate* delegate) {
    m_delegate = delegate;
}

void AlertView::build() {
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("alertPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#alertPanel { background: white; border-radius: 8px; }"
                                          "QPushButton { border: none; border-top: 1px solid #dcdcdc;"
                                          " color: #007aff; font-size: 16px; min-height: 43px; }"
                                          "QPushButton[besideAnother=\"true\"] { border-left: 1px solid #dcdcdc; }"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Title and message scroll inside the panel when they are taller than the window: the buttons always stay in
    // view. Both are station texts often, so only a bounded length of them is drawn, laid out once for the
    // panel's width and drawn by the lines in view. The alert sizes the texts itself (resizeEvent): a resizable
    // scroll area would ask their height at every width between with and without its scroll bar.
    m_textScroll = new QScrollArea(m_panel);
    m_textScroll->setObjectName(QStringLiteral("alertTexts"));
    m_textScroll->setFrameShape(QFrame::NoFrame);
    // Dragged like the lists, with their indicator, across the panel's whole width.
    KineticScroll::install(m_textScroll);
    m_textScroll->setWidgetResizable(false);
    m_textScroll->setStyleSheet(QStringLiteral("QScrollArea, #alertTextsContent { background: transparent; }"));
    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("alertTextsContent"));
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 18, 0, 12);
    textColumn->setSpacing(6);
    auto addText = [&](const QString& text, const char* name, bool bold) {
        auto* label = new WrappedLabel(texts);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(kTextMargin, 0, kTextMargin, 0);
        QFont font = label->font();
        font.setBold(bold);
        font.setPixelSize(bold ? 17 : 14);
        label->setFont(font);
        // No last line of a single character: the label is as wide as the panel.
        label->setText(balancedText(StationText::bounded(text), font, kPanelWidth - 2 * kTextMargin));
        textColumn->addWidget(label);
    };
    if (!m_title.isEmpty())
        addText(m_title, "alertTitle", true);
    if (!m_message.isEmpty())
        addText(m_message, "alertMessage", false);
    m_textScroll->setWidget(texts);
    texts->setAutoFillBackground(false);
    m_textScroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_textScroll);

    // Two buttons sit side by side, any other number one above the other.
    QBoxLayout* buttons = m_buttonTitles.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                     : static_cast<QBoxLayout*>(new QVBoxLayout);
    buttons->setSpacing(0);
    column->addLayout(buttons);
    for (qsizetype i = 0; i < m_buttonTitles.size(); ++i) {
        auto* button = new QPushButton(m_buttonTitles.at(i), m_panel);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        if (int(i) == m_cancelButtonIndex) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        // A hairline parts two buttons side by side, as a line parts stacked ones.
        button->setProperty("besideAnother", i > 0 && m_buttonTitles.size() == 2);
        const int index = int(i);
        connect(button, &QPushButton::clicked, this, [this, index] { clickButtonAtIndex(index); });
        buttons->addWidget(button);
    }
    m_panel->setFixedWidth(kPanelWidth);
}

void AlertView::show() {
    present();
}

void AlertView::showAlertViewWithCompleteBlock(std::function<void(int)> block) {
    // With a block the alert answers its own taps: the block takes the delegate's place. Without one the alert
    // keeps whatever delegate it had.
    if (block)
        setDelegate(nullptr);
    m_block = std::move(block);
    present();
}

void AlertView::present() {
    if (m_shown || m_done)
        return;
    m_shown = true;
    build();
    if (Window* window = Window::keyWindow()) {
        window->addAlert(this);
    } else {
        // No window to live in: stand alone, phone-sized.
        resize(320, 548);
        QWidget::show();
    }
    g_visibleAlerts.append(this);
    resizeEvent(nullptr);
}

void AlertView::clickButtonAtIndex(int index) {
    if (m_done || !m_shown || index < 0 || index >= m_buttonTitles.size())
        return;
    m_done = true;
    g_visibleAlerts.removeAll(this);
    if (!m_block && m_delegate)
        m_delegate->alertViewClickedButtonAtIndex(this, index);
    if (m_block) {
        // Moved out first: the block may drop the last reference to what it captured.
        auto block = std::move(m_block);
        m_block = nullptr;
        block(index);
    }
    hide();
    deleteLater();
}

bool AlertView::clickButtonWithTitle(const QString& title) {
    const qsizetype index = m_buttonTitles.indexOf(title);
    if (index < 0 || m_done || !m_shown)
        return false;
    clickButtonAtIndex(int(index));
    return true;
}

QList<AlertView*> AlertView::visibleAlerts() {
    return g_visibleAlerts;
}

void AlertView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void AlertView::resizeEvent(QResizeEvent* event) {
    if (event)
        QWidget::resizeEvent(event);
    if (!m_panel)
        return;
    // The texts take the height they need at the panel's width, up to what the window leaves beside the buttons;
    // taller, they scroll.
    QWidget* texts = m_textScroll->widget();
    const int textsWidth = kPanelWidth;
    const int textsHeight = std::max(texts->heightForWidth(textsWidth), 0);
    int buttonsHeight = 0;
    for (const QPushButton* button : m_panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        buttonsHeight = m_buttonTitles.size() == 2 ? std::max(buttonsHeight, button->sizeHint().height())
                                                   : buttonsHeight + button->sizeHint().height();
    const int room = std::max(height() - 2 * kWindowMargin - buttonsHeight, 0);
    m_textScroll->setFixedHeight(std::min(textsHeight, room));
    texts->resize(textsWidth, textsHeight);
    const int h = std::min(m_textScroll->height() + buttonsHeight, std::max(height() - 2 * kWindowMargin, 0));
    m_panel->setGeometry((width() - kPanelWidth) / 2, (height() - h) / 2, kPanelWidth, h);
}
