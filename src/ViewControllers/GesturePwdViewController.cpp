/*
 * Turns the gesture lock on or off. The switch first shows the state read from the secure store,
 * and each flip disables it and opens a fresh LockView grid. Turning on runs the grid's create
 * callback, which takes a pattern, asks for it again and writes it on a match. Turning off
 * compares a drawn pattern with m_storedPattern and removes the key on a match. Every attempt ends
 * in endAttempt, which deletes the grid and sets the switch. m_storedPattern mirrors the store:
 * empty optional when nothing is stored, empty string when the read failed.
 */
#include "ViewControllers/GesturePwdViewController.h"

#include "Platform/Clock.h"
#include "Platform/SecureStore.h"
#include "Platform/Services.h"
#include "Platform/StoreKeys.h"
#include "Tools/Theme.h"
#include "Tools/tooles.h"
#include "Ui/NavigationController.h"
#include "Ui/Switch.h"
#include "Views/LockView/LockView.h"

#include <QFrame>
#include <QLabel>

namespace {

const QString kTooShortText = QStringLiteral("输入的手势密码必须大于4位");
const QString kSaveFailedText = QStringLiteral("手势密码保存失败");
// The grid sits below the prompt line, which occupies y 80 to 110.
const QRect kGridFrame(28, 124, LockView::kSide, LockView::kSide);

} // namespace

GesturePwdViewController::GesturePwdViewController(QWidget* parent) : BasicViewController(parent) {
    // The screen's fixed layout: the switch row and the prompt line above the grid.
    const Theme::SwitchRow row =
        Theme::switchRow(this, QStringLiteral("View_1"), QRect(0, 20, 320, 50), QStringLiteral("手势密码"));
    View_1 = row.row;
    switch_1 = row.toggle;

    Lab_1 = Theme::label(this, QStringLiteral("Lab_1"));
    Lab_1->setAlignment(Qt::AlignCenter);
    Lab_1->setGeometry(0, 80, 320, 30);
}

GesturePwdViewController::~GesturePwdViewController() = default;

void GesturePwdViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    NavTitle->setText(QStringLiteral("手势密码设置"));

    // The switch shows the stored state once the store has answered; until then it cannot be flipped.
    switch_1->setEnabled(false);
    Services::secureStore().read(StoreKeys::kGesturePwd, this, [this](const SecureStore::ReadResult& result) {
        switch (result.status) {
        case SecureStore::Status::Ok:
            // An Ok read may carry an empty value. It is kept as an empty string, which shows off
            // and matches no pattern.
            m_storedPattern = result.value;
            break;
        case SecureStore::Status::NotFound:
            m_storedPattern.reset();
            break;
        case SecureStore::Status::Error:
            // A lock we cannot read is still a lock: it shows on, and no pattern switches it off.
            m_storedPattern = QString();
            break;
        }
        // NotFound → off; Ok with "" → off; Ok with a pattern → on; Error → on.
        const bool on = result.status == SecureStore::Status::Error ||
                        (result.status == SecureStore::Status::Ok && !result.value.isEmpty());
        switch_1->setOn(on, false);
        switch_1->setEnabled(true);
    });
    connect(switch_1, &Switch::valueChanged, this, &GesturePwdViewController::switchAction);
}

LockView* GesturePwdViewController::makeGrid() {
    auto* grid = new LockView(this);
    grid->setGeometry(kGridFrame);
    grid->show();
    lockView = grid;
    return grid;
}

void GesturePwdViewController::setPrompt(const QString& text, const QColor& color) {
    Theme::setTextColor(Lab_1, color);
    Lab_1->setText(text);
}

void GesturePwdViewController::switchAction() {
    // Locked while a grid is up; endAttempt re-enables it.
    switch_1->setEnabled(false);
    if (switch_1->isOn()) {
        setPrompt(QStringLiteral("请创建手势密码"), Qt::black);
        makeGrid()->LockAction = [this](const QString& pattern, qint64 code, LockView* grid) {
            createHandler(pattern, code, grid);
        };
    } else {
        setPrompt(QStringLiteral("请输入手势密码确认关闭"), Qt::black);
        makeGrid()->LockNum = [this](const QString& pattern, LockView* grid) { verifyHandler(pattern, grid); };
    }
}

void GesturePwdViewController::createHandler(const QString& pattern, qint64 code, LockView* grid) {
    // A too-short pattern only shows a toast; the grid stays open for another try.
    if (code == LockView::kCodeTooShort) {
        tooles::makeText(kTooShortText);
    } else if (code == LockView::kCodeFirstPatternTaken) {
        setPrompt(QStringLiteral("请再次输入密码"), Qt::black);
    } else if (code >= 1 && code <= 3) {
        // For example, code 2 shows "重复密码输入错误2次" in red.
        setPrompt(QStringLiteral("重复密码输入错误%1次").arg(code), Theme::errorRed());
        tooles::setButtonAnimation(Lab_1);
        grid->ShowErrorWithLockNum(pattern);
        // The third differing repeat ends the attempt; the grid offers the first pattern again until then.
        if (code == 3) {
            // Input stops, and after kEndDelayMs the attempt ends with the switch off, since
            // nothing was written.
            grid->setUserInteractionEnabled(false);
            // The grid may be deleted before the delayed call runs; the guard then passes null,
            // and endAttempt skips it.
            QPointer<LockView> guard(grid);
            Services::clock().singleShot(kEndDelayMs, this, [this, guard] { endAttempt(guard, false); });
        }
    } else if (code == LockView::kCodePatternsMatch) {
        // Input stops while the write is pending, so a second match cannot start another write.
        grid->setUserInteractionEnabled(false);
        QPointer<LockView> guard(grid);
        Services::secureStore().write(StoreKeys::kGesturePwd, pattern, this, [this, guard, pattern](bool ok) {
            if (!ok) {
                // The write failed: the switch goes back off.
                failToStore(guard, false);
                return;
            }
            // Updated only after the store confirms the write.
            m_storedPattern = pattern;
            setPrompt(QStringLiteral("手势密码创建成功"), Theme::onGreen());
            Services::clock().singleShot(kEndDelayMs, this, [this, guard] {
                endAttempt(guard, true);
                popIfOnTop();
            });
        });
    }
}

void GesturePwdViewController::verifyHandler(const QString& pattern, LockView* grid) {
    // The verify callback gives only the pattern, so the length check is made here. A short
    // pattern leaves the grid open.
    if (pattern.size() < LockView::kMinimumPoints) {
        tooles::makeText(kTooShortText);
        return;
    }
    QPointer<LockView> guard(grid);
    // An unreadable or empty stored pattern never matches: patterns have at least four points.
    if (m_storedPattern && pattern == *m_storedPattern) {
        grid->setUserInteractionEnabled(false);
        // If the removal fails, the key is still stored, so the switch returns on.
        Services::secureStore().remove(StoreKeys::kGesturePwd, this, [this, guard](bool ok) {
            if (!ok) {
                failToStore(guard, true);
                return;
            }
            m_storedPattern.reset();
            setPrompt(QStringLiteral("密码验证成功"), Theme::onGreen());
            Services::clock().singleShot(kVerifiedEndDelayMs, this, [this, guard] {
                endAttempt(guard, false);
                popIfOnTop();
            });
        });
        return;
    }
    setPrompt(QStringLiteral("密码验证失败"), Theme::errorRed());
    tooles::setButtonAnimation(Lab_1);
    grid->ShowErrorWithLockNum(pattern);
    // A wrong pattern ends this attempt after kEndDelayMs with the switch on. Trying again needs
    // another flip.
    grid->setUserInteractionEnabled(false);
    Services::clock().singleShot(kEndDelayMs, this, [this, guard] { endAttempt(guard, true); });
}

void GesturePwdViewController::endAttempt(LockView* grid, bool on) {
    Lab_1->clear();
    if (grid) {
        grid->hide();
        // deleteLater defers the deletion to the event loop, after the current event finishes.
        grid->deleteLater();
    }
    switch_1->setEnabled(true);
    switch_1->setOn(on, true);
}

void GesturePwdViewController::failToStore(LockView* grid, bool on) {
    // Nothing was stored (or removed): the switch shows what the store really holds.
    endAttempt(grid, on);
    // The message shows after the switch has been reset.
    tooles::MsgBox(kSaveFailedText);
}

void GesturePwdViewController::popIfOnTop() {
    NavigationController* navigation = navigationController();
    // The pop comes after a delay, so it happens only if this screen is still on top; otherwise
    // nothing is popped.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
}
