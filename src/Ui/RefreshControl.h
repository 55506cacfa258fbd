#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class TableView;

// Pull-to-refresh above the first row (header) or below the last (footer) of a TableView. Pulling it fully into view
// and letting go starts refreshing: the control stays in view and the callback runs; endRefreshing() puts it away.
// Made by TableView::addHeaderWithCallback / addFooterWithCallback.
class RefreshControl : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Header, Footer };
    enum class State { Idle, Pulling, Refreshing };

    RefreshControl(TableView* tableView, Kind kind, std::function<void()> callback);
    ~RefreshControl() override;

    Kind kind() const { return m_kind; }
    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    QString text() const;

    // As the user pulling it into view and letting go: shows it and runs the callback (once while refreshing).
    void beginRefreshing();
    void endRefreshing();
    // Takes it off its table and deletes it.
    void remove();

    // Used by the table while the user pulls.
    void setPulledFully(bool fully);

    static constexpr int kHeight = 54;

Q_SIGNALS:
    void refreshingStarted();
    void refreshingEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setState(State state);

    TableView* m_tableView;
    Kind m_kind;
    std::function<void()> m_callback;
    State m_state = State::Idle;
    QLabel* m_label = nullptr;
};
