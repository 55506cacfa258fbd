#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;

class PickOptionsViewdelegate {
public:
    virtual ~PickOptionsViewdelegate() = default;
    virtual void PickOptionsViewSelectRow(int row, int ForNumber) = 0;
};

// The one choice overlay: a veil over the key window and, sliding up from the bottom, a toolbar with "确定" (and
// optionally "删除") above a one-column wheel of text rows.
class PickOptionsView : public QWidget {
    Q_OBJECT
public:
    // A missing list (std::nullopt) leaves dataSource absent: no rows.
    explicit PickOptionsView(const std::optional<QStringList>& dataSource);
    ~PickOptionsView() override;

    void ShowDeleteBtn(bool show);
    void setDelegate(PickOptionsViewdelegate* delegate) { m_delegate = delegate; }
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
    int selectRow = 0;
    int Number = 0;

private:
    std::optional<QStringList> m_dataSource;
    PickOptionsViewdelegate* m_delegate = nullptr;
    std::function<void(int, const QStringList&)> m_deleteBtnAction;
    bool m_dismissing = false;
    QWidget* m_toolBar = nullptr;
    QListWidget* m_picker = nullptr;
};
