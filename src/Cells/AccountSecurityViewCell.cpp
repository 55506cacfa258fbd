#include "Cells/AccountSecurityViewCell.h"

#include "Tools/Nib.h"

#include <QLabel>
#include <QProgressBar>

namespace {
constexpr int kHeight = 44;
constexpr int kInset = 15;
constexpr int kStateWidth = 150;
constexpr int kIndicatorSide = 20;

// The layout file "AccountSecurityViewCell": the cell with its title, state text and a stopped (hidden) activity
// indicator.
QList<QObject*> buildLayout(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new AccountSecurityViewCell;

    cell->Lab_1 = new QLabel(cell);
    cell->Lab_1->setObjectName(QStringLiteral("Lab_1"));
    cell->Lab_1->setTextFormat(Qt::PlainText);
    QFont titleFont = cell->Lab_1->font();
    titleFont.setPixelSize(15);
    cell->Lab_1->setFont(titleFont);

    cell->Lab_2 = new QLabel(cell);
    cell->Lab_2->setObjectName(QStringLiteral("Lab_2"));
    cell->Lab_2->setTextFormat(Qt::PlainText);
    cell->Lab_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont stateFont = cell->Lab_2->font();
    stateFont.setPixelSize(14);
    cell->Lab_2->setFont(stateFont);
    QPalette palette = cell->Lab_2->palette();
    palette.setColor(QPalette::WindowText, AccountSecurityViewCell::defaultStateColor());
    cell->Lab_2->setPalette(palette);

    cell->activityIndicatorView = new QProgressBar(cell);
    cell->activityIndicatorView->setObjectName(QStringLiteral("activityIndicatorView"));
    cell->activityIndicatorView->setRange(0, 0);
    cell->activityIndicatorView->setTextVisible(false);
    cell->activityIndicatorView->hide();
    return {cell};
}

const NibRegistration kNib(QStringLiteral("AccountSecurityViewCell"), buildLayout);
} // namespace

AccountSecurityViewCell::AccountSecurityViewCell(QWidget* parent) : TableViewCell(kReuseIdentifier, parent) {
    setObjectName(QStringLiteral("AccountSecurityViewCell"));
    resize(320, kHeight);
}

AccountSecurityViewCell* AccountSecurityViewCell::init() {
    AccountSecurityViewCell* cell = loadObjectFromNib<AccountSecurityViewCell>(kReuseIdentifier, nullptr);
    if (!cell)
        cell = new AccountSecurityViewCell;
    cell->setBackgroundColor(Qt::white);
    cell->layoutOutlets();
    return cell;
}

QColor AccountSecurityViewCell::defaultStateColor() {
    return QColor(0x88, 0x88, 0x88);
}

void AccountSecurityViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A reused row starts as the layout file has it: no state text, in the layout's colour.
    if (Lab_2) {
        Lab_2->clear();
        QPalette palette = Lab_2->palette();
        palette.setColor(QPalette::WindowText, defaultStateColor());
        Lab_2->setPalette(palette);
    }
}

void AccountSecurityViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutOutlets();
}

void AccountSecurityViewCell::layoutOutlets() {
    const int right = width() - kInset;
    if (Lab_1)
        Lab_1->setGeometry(kInset, 0, right - kInset - kStateWidth, height());
    if (Lab_2)
        Lab_2->setGeometry(right - kStateWidth, 0, kStateWidth, height());
    if (activityIndicatorView)
        activityIndicatorView->setGeometry(right - kIndicatorSide, (height() - kIndicatorSide) / 2, kIndicatorSide,
                                           kIndicatorSide);
}
