/*
 * Builds a registration form row (a caption, an entry field and a show-password button) and places
 * them again whenever the row's size or the field's right gap changes. create requires the
 * registered layout and stops the program through qFatal when loading yields nothing. The button's
 * tap goes through BtnAction to the ShowBtnAction callback that the screen installs. Because the
 * button never toggles itself, its checked state follows only what the screen sets.
 */
#include "Cells/NewRegistrationCell.h"

#include "Tools/Nib.h"
#include "Tools/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kNibName = QStringLiteral("NewRegistrationCell");
constexpr int kShowBtnWidth = 60;

// Its checked state is set only by the screen (from the stored flag), never by the tap itself.
class ShowPasswordButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // A click normally calls nextCheckState to toggle a checkable button; the empty override keeps
    // the state until setChecked is called.
    void nextCheckState() override {}
};

// The layout file of the cell.
QList<QObject*> buildCell(QObject* owner) {
    Q_UNUSED(owner)
    auto* cell = new NewRegistrationCell;
    cell->Lab = Theme::label(cell, QStringLiteral("Lab"), QString(), Theme::kBodySize, Theme::captionColor());
    // The row's place comes from the cell's layout.
    cell->TextF = Theme::formField(cell, QStringLiteral("TextF"), QRect(), QString());

    auto* showBtn = new ShowPasswordButton(cell);
    showBtn->setObjectName(QStringLiteral("ShowBtn"));
    showBtn->setCheckable(true);
    showBtn->setFlat(true);
    showBtn->setStyleSheet(Theme::imageButtonStyle());
    showBtn->setIcon(Theme::showPasswordIcon());
    showBtn->setIconSize(QSize(22, 22));
    cell->ShowBtn = showBtn;
    // The lambda passes the button itself as sender, so the screen's callback can change that
    // button's checked state.
    QObject::connect(showBtn, &QPushButton::clicked, cell, [cell, showBtn] { cell->BtnAction(showBtn); });
    return {cell};
}

const NibRegistration kNib(kNibName, buildCell);
} // namespace

// The layout file gives the cell its reuse identifier.
NewRegistrationCell::NewRegistrationCell(QWidget* parent) : TableViewCell(QStringLiteral("cell"), parent) {
    setObjectName(kNibName);
}

NewRegistrationCell* NewRegistrationCell::create() {
    auto* cell = loadObjectFromNib<NewRegistrationCell>(kNibName, nullptr);
    if (!cell)
        qFatal("The layout file NewRegistrationCell is missing");
    cell->layoutContent();
    return cell;
}

void NewRegistrationCell::setTextFCS(int constant) {
    m_textFCS = constant;
    // The field's width follows the new gap at once, without waiting for a resize.
    layoutContent();
}

void NewRegistrationCell::BtnAction(QPushButton* sender) {
    // With no callback installed the tap does nothing.
    if (ShowBtnAction)
        ShowBtnAction(sender);
}

void NewRegistrationCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutContent();
}

void NewRegistrationCell::layoutContent() {
    // A cell built through the constructor alone has none of the three, and the builder assigns
    // them only after the cell exists.
    if (!Lab || !TextF || !ShowBtn)
        return;
    // The fallbacks apply only while a side is zero or less.
    const int h = height() > 0 ? height() : 44;
    const int w = width() > 0 ? width() : 320;
    Lab->setGeometry(15, 0, 80, h);
    // Example at w = 320: a gap of 68 gives a 157-wide field ending at 252; a gap of 8 gives 217,
    // reaching into the button's place at 256 to 316.
    TextF->setGeometry(95, 7, std::max(0, w - 95 - m_textFCS), h - 14);
    // Field and button are both inset 7 above and below: 30 high at h = 44.
    ShowBtn->setGeometry(w - kShowBtnWidth - 4, 7, kShowBtnWidth, h - 14);
}
