#pragma once

#include "Ui/WeakInterface.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractAnimation;
class QListWidget;
class QPushButton;

class PickOptionsViewdelegate {
public:
    virtual ~PickOptionsViewdelegate() = default;
    virtual void PickOptionsViewSelectRow(int row, int ForNumber) = 0;
};

// The one choice overlay: a veil over the key window and, sliding up from the bottom, a toolbar with "确定" (and
// optionally "删除") above a one-column wheel of text rows. Once dismissed it deletes itself: owners keep at most a
// QPointer to it.
class PickOptionsView : public QWidget {
    Q_OBJECT
public:
    // A missing list (std::nullopt) leaves dataSource absent: no rows.
    explicit PickOptionsView(const std::optional<QStringList>& dataSource);
    ~PickOptionsView() override;

    void ShowDeleteBtn(bool show);
    // A delegate that is also a QObject is not called once it has been deleted.
    void setDelegate(PickOptionsViewdelegate* delegate);
    void setDeleteBtnAction(std::function<void(int removedRow, const QStringList& remaining)> action) {
        m_deleteBtnAction = std::move(action);
    }
    void show();
    void dismiss();
    // The toolbar buttons' action: tag 99 "确定", 199 "删除".
    void BtnAction(int tag);
    // As the user settling the wheel on a row.
    void pickerViewDidSelectRow(int row);

    QStringList dataSource() const { return m_dataSource.value_or(QStringList()); }
    bool isDismissing() const { return m_dismissing; }
    QWidget* toolBar() const { return m_toolBar; }
    QListWidget* pickerView() const { return m_picker; }

    int selectRow = 0;
    int Number = 0;
    // When valid, the toolbar's colour from show() on.
    QColor ToolBarBackColor;
    // The toolbar's own colour, a lighter blue than the brand's.
    static inline const QColor kToolBarColor = QColor(56, 144, 209);

    static constexpr int kToolBarHeight = 44;
    static constexpr int kPickerHeight = 216;
    static constexpr int kSlideMs = 500;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void reloadRows();
    void setToolBarColor(const QColor& color);
    void slide(bool up, std::function<void()> finished);
    bool hasRow(int row) const;

    std::optional<QStringList> m_dataSource;
    // Held weakly: the overlay lives on the window and may outlast the screen that asked for it.
    WeakInterface<PickOptionsViewdelegate> m_delegate;
    std::function<void(int, const QStringList&)> m_deleteBtnAction;
    bool m_dismissing = false;
    QWidget* m_toolBar = nullptr;
    QPushButton* m_confirmBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QListWidget* m_picker = nullptr;
    QPointer<QAbstractAnimation> m_slide;
};
