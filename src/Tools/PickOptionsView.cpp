#include "Tools/PickOptionsView.h"

#include "Tools/Theme.h"
#include "Ui/KineticScroll.h"
#include "Ui/StationText.h"
#include "Ui/Window.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
constexpr int kConfirmTag = 99;
constexpr int kDeleteTag = 199;
constexpr int kRowHeight = 30;

QSize overlaySize() {
    if (const Window* window = Window::keyWindow())
        return window->contentArea()->size();
    return QSize(320, 568);
}
} // namespace

PickOptionsView::PickOptionsView(const std::optional<QStringList>& dataSource) : m_dataSource(dataSource) {
    setObjectName(QStringLiteral("PickOptionsView"));
    const QSize size = overlaySize();
    const int w = size.width();
    const int h = size.height();
    resize(size);

    // Both start just below the bottom edge, the toolbar directly above the wheel.
    m_picker = new QListWidget(this);
    m_picker->setObjectName(QStringLiteral("pickerView"));
    m_picker->setGeometry(0, h + kToolBarHeight, w, kPickerHeight);
    m_picker->setSelectionMode(QAbstractItemView::SingleSelection);
    m_picker->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Many stations are dragged through like the lists, with their indicator.
    KineticScroll::install(m_picker);
    m_picker->setFrameShape(QFrame::NoFrame);
    Theme::stylePickerWheel(m_picker);
    connect(m_picker, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            pickerViewDidSelectRow(row);
    });

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setGeometry(0, h, w, kToolBarHeight);
    m_toolBar->setAutoFillBackground(true);
    setToolBarColor(kToolBarColor);

    m_confirmBtn = Theme::barButton(QStringLiteral("confirmBtn"), QStringLiteral("确定"));
    m_confirmBtn->setParent(m_toolBar);
    Theme::setTag(m_confirmBtn, kConfirmTag);
    m_confirmBtn->setGeometry(w - 60, 0, 60, kToolBarHeight);
    connect(m_confirmBtn, &QPushButton::clicked, this, [this] { BtnAction(kConfirmTag); });

    reloadRows();
}

PickOptionsView::~PickOptionsView() = default;

void PickOptionsView::setDelegate(PickOptionsViewdelegate* delegate) {
    m_delegate = delegate;
}

void PickOptionsView::ShowDeleteBtn(bool show) {
    if (!show || m_deleteBtn)
        return;
    m_deleteBtn = Theme::filledButton(m_toolBar, QStringLiteral("deleteBtn"), QStringLiteral("删除"), Qt::red);
    Theme::setTextColor(m_deleteBtn, Qt::white);
    Theme::setTag(m_deleteBtn, kDeleteTag);
    m_deleteBtn->setGeometry(7, 7, 46, 30);
    connect(m_deleteBtn, &QPushButton::clicked, this, [this] { BtnAction(kDeleteTag); });
}

void PickOptionsView::show() {
    if (m_dismissing || parentWidget())
        return;
    Window* window = Window::keyWindow();
    if (!window) {
        // Nothing to cover: the overlay is used up all the same.
        deleteLater();
        return;
    }
    // The veil shows at once.
    setAutoFillBackground(true);
    QPalette veil = palette();
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 128));
    setPalette(veil);
    window->addOverlay(this);
    setGeometry(QRect(QPoint(0, 0), window->contentArea()->size()));
    QWidget::show();
    raise();

    if (ToolBarBackColor.isValid())
        setToolBarColor(ToolBarBackColor);
    pickerViewDidSelectRow(0);
    if (hasRow(0)) {
        const QSignalBlocker blocker(m_picker);
        m_picker->setCurrentRow(0);
    }
    slide(true, {});
}

void PickOptionsView::dismiss() {
    if (m_dismissing)
        return;
    m_dismissing = true;
    // The veil stays fully visible until the overlay is removed.
    slide(false, [this] { deleteLater(); });
}

void PickOptionsView::BtnAction(int tag) {
    // The overlay is on its way out: a late tap must not report or delete anything.
    if (m_dismissing)
        return;
    QPointer<PickOptionsView> self(this);
    if (tag == kConfirmTag) {
        // An empty list has no row to report; the overlay still closes, as there is no other way out.
        if (hasRow(selectRow) && m_delegate)
            m_delegate->PickOptionsViewSelectRow(selectRow, Number);
        if (self)
            dismiss();
        return;
    }
    if (tag != kDeleteTag || !hasRow(selectRow))
        return;

    const int removedRow = selectRow;
    m_dataSource->removeAt(removedRow);
    if (m_deleteBtnAction) {
        const auto action = m_deleteBtnAction;
        action(removedRow, *m_dataSource);
        if (!self || m_dismissing)
            return;
    }
    if (m_dataSource->isEmpty())
        dismiss();
    else if (selectRow == m_dataSource->size())
        --selectRow;
    reloadRows();
}

void PickOptionsView::pickerViewDidSelectRow(int row) {
    if (m_dismissing)
        return;
    selectRow = row;
}

void PickOptionsView::mousePressEvent(QMouseEvent* event) {
    // The veil takes every touch outside the toolbar and the wheel without reacting to it.
    event->accept();
}

void PickOptionsView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void PickOptionsView::reloadRows() {
    const QSignalBlocker blocker(m_picker);
    m_picker->clear();
    for (const QString& title : dataSource()) {
        // A station's text: the wheel draws one bounded line of it, the list keeps it whole.
        auto* item = new QListWidgetItem(StationText::oneLine(title), m_picker);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(m_picker->width(), kRowHeight));
    }
    if (hasRow(selectRow))
        m_picker->setCurrentRow(selectRow);
}

void PickOptionsView::setToolBarColor(const QColor& color) {
    QPalette palette = m_toolBar->palette();
    palette.setColor(QPalette::Window, color);
    m_toolBar->setPalette(palette);
}

void PickOptionsView::slide(bool up, std::function<void()> finished) {
    const int w = width();
    const int h = height();
    const QRect toolBarEnd =
        up ? QRect(0, h - kPickerHeight - kToolBarHeight, w, kToolBarHeight) : QRect(0, h, w, kToolBarHeight);
    const QRect pickerEnd =
        up ? QRect(0, h - kPickerHeight, w, kPickerHeight) : QRect(0, h + kToolBarHeight, w, kPickerHeight);

    // A slide still running (closing right after opening) gives way to the new one.
    if (m_slide)
        m_slide->stop();
    auto* group = new QParallelAnimationGroup(this);
    m_slide = group;
    for (const auto& [target, end] : {std::pair<QWidget*, QRect>{m_toolBar, toolBarEnd}, {m_picker, pickerEnd}}) {
        auto* animation = new QPropertyAnimation(target, "geometry", group);
        animation->setDuration(kSlideMs);
        animation->setEndValue(end);
        group->addAnimation(animation);
    }
    if (finished)
        connect(group, &QAbstractAnimation::finished, this, std::move(finished));
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PickOptionsView::hasRow(int row) const {
    return m_dataSource && row >= 0 && row < m_dataSource->size();
}
