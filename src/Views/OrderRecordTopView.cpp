/*
 * Status tab bar for the order records. A registered layout builder creates the bar with one tab
 * button per entry of kTabs, the first one chosen. create() loads that layout and divides the
 * width evenly among the tabs, again on every resize. A tap marks only its tab as chosen and
 * passes the tab's status code to UpLoadStatus.
 */
#include "Views/OrderRecordTopView.h"

#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QPushButton>

namespace {
const QString kNibName = QStringLiteral("OrderRecordTopView");

// One tab: the tag set on its button, its title, and the status code it sends.
struct Tab {
    int tag;
    const char16_t* title;
    const char* status;
};
// No tab asks for "3".
constexpr Tab kTabs[] = {
    {10, u"全部", "0"},
    {11, u"交易成功", "1"},
    {12, u"正在充值", "2"},
    {13, u"交易取消", "4"},
};

// The layout file "OrderRecordTopView": four tabs side by side across the bar, the first one chosen.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* view = new OrderRecordTopView;
    for (const Tab& tab : kTabs) {
        QPushButton* button =
            Theme::tabButton(view, QStringLiteral("Btn_%1").arg(tab.tag), QString::fromUtf16(tab.title));
        Theme::setTag(button, tab.tag);
        // Only the first entry starts chosen.
        Theme::setTabChosen(button, tab.tag == kTabs[0].tag);
        // The lambda captures the button, so BtnAction learns which tab sent the click.
        QObject::connect(button, &QPushButton::clicked, view, [view, button] { view->BtnAction(button); });
    }
    return {view};
}

// Registration runs during static initialisation and ties the layout name to buildLayout.
const NibRegistration kNib(kNibName, buildLayout);
} // namespace

OrderRecordTopView::OrderRecordTopView(QWidget* parent) : QWidget(parent) {
    setObjectName(kNibName);
    // Width 320 is only the starting size; layoutButtons refits the tabs to later widths.
    resize(320, kHeight);
}

OrderRecordTopView* OrderRecordTopView::create() {
    OrderRecordTopView* view = loadOwnNib<OrderRecordTopView>(kNibName, buildLayout);
    view->layoutButtons();
    return view;
}

// Linear lookup over kTabs, for example tag 13 gives "4".
QString OrderRecordTopView::statusOfTag(int tag) {
    for (const Tab& tab : kTabs) {
        if (tab.tag == tag)
            return QString::fromLatin1(tab.status);
    }
    return {};
}

QList<QPushButton*> OrderRecordTopView::buttons() const {
    QList<QPushButton*> buttons;
    // Only direct children whose tag has a status count as tabs, so other buttons are neither laid
    // out nor unchosen.
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (!statusOfTag(Theme::tagOf(button)).isEmpty())
            buttons.append(button);
    }
    return buttons;
}

void OrderRecordTopView::BtnAction(QPushButton* sender) {
    for (QPushButton* button : buttons())
        Theme::setTabChosen(button, false);
    Theme::setTabChosen(sender, true);
    const QString status = statusOfTag(Theme::tagOf(sender));
    if (UpLoadStatus)
        UpLoadStatus(status);
}

void OrderRecordTopView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

// Edges come from integer division, so the tabs meet without gaps. For a width of 322 the left
// edges are 0, 80, 161 and 241, giving widths of 80, 81, 80 and 81.
void OrderRecordTopView::layoutButtons() {
    const QList<QPushButton*> tabs = buttons();
    if (tabs.isEmpty())
        return;
    const int count = int(tabs.size());
    for (int i = 0; i < count; ++i) {
        const int left = width() * i / count;
        const int right = width() * (i + 1) / count;
        tabs.at(i)->setGeometry(left, 0, right - left, height());
    }
}
