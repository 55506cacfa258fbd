#pragma once

#include "BasicViewController.h"

#include <QPointer>
#include <QString>

#include <optional>

class LockView;
class QFrame;
class QLabel;
class Switch;

// Switches the gesture lock on (a new pattern drawn twice, then stored) and off (the stored pattern drawn once,
// then removed). Pops itself after a successful change.
class GesturePwdViewController : public BasicViewController {
    Q_OBJECT
public:
    explicit GesturePwdViewController(QWidget* parent = nullptr);
    ~GesturePwdViewController() override;

    // The grid of the attempt in progress; null between attempts.
    QPointer<LockView> lockView;
    QFrame* View_1 = nullptr;
    Switch* switch_1 = nullptr;
    QLabel* Lab_1 = nullptr;

    // The user flipped the switch.
    void switchAction();

    static constexpr int kEndDelayMs = 600;
    static constexpr int kVerifiedEndDelayMs = 1000;

protected:
    void viewDidLoad() override;

private:
    void createHandler(const QString& pattern, qint64 code, LockView* grid);
    void verifyHandler(const QString& pattern, LockView* grid);
    LockView* makeGrid();
    void setPrompt(const QString& text, const QColor& color);
    // The attempt is over: prompt emptied, grid removed, switch usable again and showing `on`.
    void endAttempt(LockView* grid, bool on);
    void failToStore(LockView* grid, bool on);
    void popIfOnTop();

    // What the secure store held when the screen opened, kept up to date by this screen's own changes. An
    // unreadable store counts as a lock whose pattern never matches.
    std::optional<QString> m_storedPattern;
};
