/*
 * Drop-down menu of three date ranges: a translucent veil fills the widget and a table slides down
 * from the top over it. The widget is its own table data source and delegate. show() reloads the
 * rows, animates the table to three rows' height and notifies the delegate at once. dismiss()
 * animates to zero, and when that animation finishes it notifies the delegate and detaches itself
 * unless it was reopened meanwhile. Choosing a row marks it, then after kChoiceDelayMs closes the
 * menu and reports the choice.
 */
#include "Views/OrderRecordDateView.h"

#include "Platform/Clock.h"
#include "Platform/Services.h"
#include "Tools/Images.h"
#include "Tools/Theme.h"
#include "Ui/Animator.h"
#include "Ui/TableView.h"
#include "Ui/TableViewCell.h"
#include "Ui/TapRecognizer.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {
const QString kCellIdentifier = QStringLiteral("identifier_cell");
} // namespace

OrderRecordDateView::OrderRecordDateView(QWidget* parent)
    : QWidget(parent), DataSource{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本月")} {
    setObjectName(QStringLiteral("OrderRecordDateView"));
    setAttribute(Qt::WA_TranslucentBackground);

    veilView = new QWidget(this);
    veilView->setObjectName(QStringLiteral("veilView"));
    veilView->setAutoFillBackground(true);
    QPalette veil = veilView->palette();
    // Alpha 77 of 255 dims the content beneath to about 30 % black.
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 77));
    veilView->setPalette(veil);
    // The filter turns the veil's mouse presses and releases into tap detection.
    veilView->installEventFilter(this);
    m_veilTaps = new TapRecognizer(veilView);

    tableView = new TableView(this, TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setRowHeight(kRowHeight);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setBackgroundColor(Qt::white);
    // The table starts collapsed at zero height, so the menu is invisible until show animates it.
    tableView->setGeometry(0, 0, width(), 0);
}

OrderRecordDateView::~OrderRecordDateView() = default;

// The veil follows the whole widget, while the table keeps its animated height and only follows
// the width.
void OrderRecordDateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    veilView->setGeometry(rect());
    tableView->resize(width(), tableView->height());
}

void OrderRecordDateView::show() {
    isShow = true;
    tableView->reloadData();
    QWidget::show();
    raise();
    // Opening again while the menu still closes: the closing is given up, so it does not take the menu away.
    animateTableHeight(int(DataSource.size()) * kRowHeight);
    if (delegate)
        delegate->OrderRecordDateViewDismiss();
}

// The connection is made on the animation just started. Stopping it from show() emits no finished,
// so only a completed closing reaches the lambda.
void OrderRecordDateView::dismiss() {
    isShow = false;
    animateTableHeight(0);
    QPointer<OrderRecordDateView> self(this);
    connect(m_animation, &QAbstractAnimation::finished, this, [self] {
        if (!self)
            return;
        if (self->delegate)
            self->delegate->OrderRecordDateViewDismiss();
        // The delegate may have opened the menu again meanwhile.
        if (self && !self->isShow) {
            self->hide();
            // Detaching takes the menu out of the owner's view; the owner must re-add it before
            // the next show.
            self->setParent(nullptr);
        }
    });
}

// No start value is set, so the animation runs from the table's current geometry. A reversal
// midway continues from the present height.
void OrderRecordDateView::animateTableHeight(int height) {
    if (m_animation)
        m_animation->stop();
    auto* animation = new QPropertyAnimation(tableView, "geometry", this);
    animation->setDuration(kAnimationMs);
    animation->setEndValue(QRect(0, 0, width(), height));
    m_animation = animation;
    Animator::start(animation);
}

void OrderRecordDateView::BasicViewtapViewTapped() {
    dismiss();
}

// Both press and release on the veil are consumed, so nothing beneath it sees them; other watched
// objects pass through.
bool OrderRecordDateView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != veilView)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (m_veilTaps->isTap(static_cast<QMouseEvent*>(event)))
            BasicViewtapViewTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A single list: the section is ignored and the count is always the three ranges.
int OrderRecordDateView::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(DataSource.size());
}

// New cells are created without a selection highlight. The arrow image depends only on whether the
// row's name equals SelectStr.
TableViewCell* OrderRecordDateView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
        cell->selectionStyle = TableViewCell::SelectionStyle::None;
        cell->textLabel()->setFont(Theme::font(Theme::kRowTitleSize));
    }
    // QStringList::value yields an empty string for a row outside the list instead of failing.
    const QString name = DataSource.value(indexPath.row);
    cell->textLabel()->setText(name);
    cell->imageView()->setPixmap(
        Images::named(name == SelectStr ? QStringLiteral("jiantou_2") : QStringLiteral("jiantou_3")));
    cell->setObjectName(QStringLiteral("rangeRow%1").arg(indexPath.row));
    return cell;
}

// The reload makes the arrow move at once. Closing and the report follow after kChoiceDelayMs, and
// the report comes after dismiss has set isShow to false.
void OrderRecordDateView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QString name = DataSource.value(indexPath.row);
    SelectStr = name;
    tableView->reloadData();
    const qint64 row = indexPath.row;
    Services::clock().singleShot(kChoiceDelayMs, this, [this, name, row] {
        dismiss();
        if (delegate)
            delegate->didSelectRowAtOrderRecordDateViewWithString(name, row);
    });
}
