#include "ViewControllers/NoticeDetailsViewController.h"

#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Theme.h"
#include "Ui/KineticScroll.h"
#include "Ui/WrappedLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {
// The layout file's labels, inside the scrolling content.
constexpr int kLabelX = 15;
constexpr int kTitleTop = 15;

// A wrapped label at the label width and the screen's style: laid out once per width, a piece at a time, drawn by the
// lines in view.
WrappedLabel* wrappedLabel(QWidget* parent, const QString& name, int pixelSize, const QColor& color, bool bold) {
    auto* label = new WrappedLabel(parent);
    label->setProgressive(true);
    label->setObjectName(name);
    label->setFont(Theme::font(pixelSize, bold));
    Theme::setTextColor(label, color);
    return label;
}

int bottomOf(const QWidget* widget) {
    return widget->y() + widget->height();
}
} // namespace

NoticeDetailsViewController::NoticeDetailsViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("NoticeDetailsViewController"));
    // Read when the screen is pushed, which comes before its view loads.
    hidesBottomBarWhenPushed = true;
}

NoticeDetailsViewController::~NoticeDetailsViewController() = default;

void NoticeDetailsViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    loadLayout();
    NavTitle->setText(NavTitleText);

    if (showDismissBtn) {
        dismissButton = Theme::barButton(QStringLiteral("DismissBtn"), QStringLiteral("取消"));
        dismissButton->setFixedSize(44, 44);
        connect(dismissButton, &QPushButton::clicked, this, &NoticeDetailsViewController::DismissBtn);
        navigationItem().leftItems = {dismissButton};
        navigationItemChanged();
        showDismissBtn = false;
    }

    DataModel* model = DataModel::shareDataSource();
    if (DType == 0) {
        Request::GetSystemNewInfoWithCustomerID(model->CustomerID, PID,
                                                AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                                                    if (!Answer::hasFirstRecord(answer))
                                                        return;
                                                    const QJsonObject record = Answer::firstRecord(answer);
                                                    showDetail(Answer::text(record, QStringLiteral("NewsTitle")),
                                                               Answer::text(record, QStringLiteral("PublishTime")),
                                                               Answer::text(record, QStringLiteral("NewsContent")));
                                                }));
    } else {
        Request::SeeMessageWithCustomerID(
            model->CustomerID, PID, AnswerHandler(this).onSuccess([this](const QJsonObject& answer) {
                if (!Answer::hasFirstRecord(answer, QStringLiteral("Message")))
                    return;
                const QJsonObject record = Answer::firstRecord(answer, QStringLiteral("Message"));
                showDetail(Answer::text(record, QStringLiteral("MessageTitle")),
                           Answer::text(record, QStringLiteral("SendedTime")),
                           Answer::text(record, QStringLiteral("MessageContent")));
            }));
    }
}

// The layout file: the scroll view over the whole screen, and in it the title (bold), the time (small and grey)
// and the body, one below the other across the screen's width.
void NoticeDetailsViewController::loadLayout() {
    scrollView = new QScrollArea(this);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    // Dragged like the lists, with their indicator: a long notice reads on the short phone too.
    KineticScroll::install(scrollView);
    scrollView->setWidgetResizable(false);
    scrollView->setGeometry(rect());
    scrollView->viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollContent"));
    const int labelWidth = width() - 2 * kLabelX;
    Lab_1 = m_title = wrappedLabel(m_content, QStringLiteral("Lab_1"), Theme::kTitleSize, Theme::textColor(), true);
    Lab_1->setGeometry(kLabelX, kTitleTop, labelWidth, 24);
    Lab_2 = Theme::label(m_content, QStringLiteral("Lab_2"), QString(), Theme::kNoteSize, Theme::noteGrey());
    Lab_2->setGeometry(kLabelX, kTitleTop + 24 + kSpacing, labelWidth, 18);
    Lab_3 = m_body = wrappedLabel(m_content, QStringLiteral("Lab_3"), Theme::kBodySize, Theme::captionColor(), false);
    Lab_3->setGeometry(kLabelX, bottomOf(Lab_2) + kSpacing, labelWidth, 20);
    m_content->resize(width(), bottomOf(Lab_3) + kSpacing);
    scrollView->setWidget(m_content);
    // As more of a long title or body is laid out, the labels below it and the content move on.
    for (WrappedLabel* label : {m_title, m_body})
        connect(label, &WrappedLabel::grown, this, [this] {
            if (m_record)
                layoutLabels();
        });
}

void NoticeDetailsViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (!scrollView)
        return;
    scrollView->setGeometry(rect());
    if (m_content->width() != width())
        layoutLabels();
}

void NoticeDetailsViewController::showDetail(const QString& title, const QString& time, const QString& content) {
    // The title and the body whole (their labels bound the work, not the text); the time on its one line.
    Lab_1->setText(title);
    Theme::setStationText(Lab_2, time);
    Lab_3->setText(content);
    m_record = {title, time, content};
    layoutLabels();
}

// The labels span the screen's width less their margins; once a record has come, the title and the body take the
// size their texts need, each label 10 points below the one above, and the content ends 10 points below the body.
void NoticeDetailsViewController::layoutLabels() {
    const int labelWidth = qMax(0, width() - 2 * kLabelX);
    for (QLabel* label : {Lab_1, Lab_2, Lab_3})
        label->resize(labelWidth, label->height());
    if (m_record) {
        Lab_1->setGeometry(QRect(Lab_1->pos(), m_title->sizeForWidth(labelWidth)));
        Lab_2->move(Lab_2->x(), bottomOf(Lab_1) + kSpacing);
        Lab_3->setGeometry(QRect(QPoint(Lab_3->x(), bottomOf(Lab_2) + kSpacing), m_body->sizeForWidth(labelWidth)));
    }
    m_content->resize(width(), bottomOf(Lab_3) + kSpacing);
}

void NoticeDetailsViewController::DismissBtn() {
    // The screen sits inside a presented navigation controller: dismiss the nearest presented screen.
    ViewController* presented = this;
    while (presented && !presented->presentingViewController())
        presented = presented->parentViewController();
    (presented ? presented : this)->dismissViewController(true);
}
