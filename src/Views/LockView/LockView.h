#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The 3 x 3 gesture grid. A drag that begins on a point selects the points the finger touches; when the finger is
// lifted the tags of the selected points ("1" to "9", in drag order) go to the owner as the pattern. The grid also
// carries the create-and-confirm rules of a new pattern (LockAction) and the red error display of a refused one.
// It never sees the stored pattern: comparing is the owner's business.
class LockView : public QWidget {
    Q_OBJECT
public:
    using LockNumBlock = std::function<void(const QString& pattern, LockView* lockView)>;
    using LockActionBlock = std::function<void(const QString& pattern, qint64 code, LockView* lockView)>;

    // LockAction codes; 1 to 8 count the mismatches against the first pattern.
    static constexpr qint64 kCodeFirstPatternTaken = 0;
    static constexpr qint64 kCodePatternsMatch = 9;
    static constexpr qint64 kCodeTooShort = 10;
    // A pattern needs at least this many points.
    static constexpr int kMinimumPoints = 4;
    static constexpr int kSide = 265;
    static constexpr int kErrorDisplayMs = 600;

    explicit LockView(QWidget* parent = nullptr);
    ~LockView() override;

    // Called at the end of every drag, whatever its length (the empty pattern included).
    LockNumBlock LockNum;
    // Called at the end of every drag with the create-and-confirm code of the pattern.
    LockActionBlock LockAction;

    // Shows the points of a pattern made by this grid and the last path in red for 0.6 s, without touches.
    void ShowErrorWithLockNum(const QString& lockNum);

    // The grid's touch handling (the owners switch it off while an attempt ends).
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }

    // The name of the image a point (tag 1 to 9) shows now; empty for any other tag.
    QString pointImageName(int tag) const;

    static QColor normalLineColor();
    static QColor errorLineColor();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createLockPoints();
    QImage drawUnlockLine() const;
    QImage drawUnlockErrorLine() const;
    QImage drawLine(const QColor& color) const;
    void outputSelectedButtons();
    void selectButton(QPushButton* button);
    void setPointImage(QPushButton* button, const QString& name);
    void resetSelection();
    QPushButton* buttonAt(const QPointF& position) const;

    QLabel* imageView = nullptr;
    QPointF lineStartPoint;
    QPointF lineEndPoint;
    QList<QPushButton*> buttonArray;
    QList<QPushButton*> selectedButtons;
    bool drawFlag = false;
    qint64 num = 0;
    QString LockStr;
    QImage ErrorImage;

    // A touch that began while the grid took touches; only its end yields a pattern.
    bool m_touchActive = false;
    bool m_userInteractionEnabled = true;
};
