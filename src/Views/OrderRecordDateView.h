#pragma once

#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractAnimation;
class TableView;
class TapRecognizer;

// The owner of the date-range menu.
class OrderRecordDateViewdelegate {
public:
    virtual ~OrderRecordDateViewdelegate() = default;
    // A range was chosen (also the current one again), as the menu starts closing.
    virtual void didSelectRowAtOrderRecordDateViewWithString(const QString& string, qint64 Row) = 0;
    // The menu's open state changed: right after it starts opening and once it has finished closing (see isShow).
    virtual void OrderRecordDateViewDismiss() = 0;
};

// The drop-down menu of the order records' date ranges "今天", "昨天" and "本月": a list sliding open at the top of
// its owner's view over a dark veil. The owner adds it to its view, sets SelectStr and calls show(); once closed
// the menu takes itself out of the view again (the owner keeps it for the next opening).
class OrderRecordDateView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit OrderRecordDateView(QWidget* parent = nullptr);
    ~OrderRecordDateView() override;

    TableView* tableView = nullptr;
    QWidget* veilView = nullptr;
    const QStringList DataSource;
    // True from the start of opening to the start of closing.
    bool isShow = false;
    OrderRecordDateViewdelegate* delegate = nullptr;
    // The range marked as current.
    QString SelectStr;

    // Open: 0.3 s to the three rows' height; closing takes as long and then removes the menu from its parent.
    void show();
    void dismiss();
    // A tap on the veil.
    void BasicViewtapViewTapped();

    static constexpr int kAnimationMs = 300;
    // Between a row's tap and the closing (and the report of the choice).
    static constexpr int kChoiceDelayMs = 100;
    static constexpr int kRowHeight = 44;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void animateTableHeight(int height);

    QPointer<QAbstractAnimation> m_animation;
    TapRecognizer* m_veilTaps = nullptr;
};
