#pragma once

#include "Request/RequestCompletion.h"
#include "Tools/LatestOnly.h"
#include "Ui/TableViewDataSource.h"
#include "Ui/TableViewDelegate.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class TableView;

// The paging of a list screen: page 1 replaces the list, each next page is appended. It owns the records, the
// page counter and which load is the newest, and drives the table's pull-down header (page 1) and pull-up footer
// (next page), ending their refreshing in every outcome.
//
//   m_list = new PagedList(this);
//   m_list->setFetch([this](const QString& pageIndex, RequestCompletion done) {
//       Request::GetProductWithCustomerID(DataModel::shareDataSource()->CustomerID, CategoryID, pageIndex,
//                                         std::move(done));
//   });
//   m_list->setEmptyView([this](bool shown) { showNoDataView(shown, kEmptyText); });
//   connect(m_list, &PagedList::changed, tableView, &TableView::reloadData);
//   m_list->attach(tableView);
//   m_list->reload(); // the first page at once, with the header refreshing
//   ... numberOfRowsInSection: m_list->count(); a row: m_list->records().at(row)
//
// Rules:
// - The page number goes as decimal text ("1", "2", ...). Only a successful page counts: a refused or failed
//   next page is asked for again by the next pull-up; a successful empty page counts.
// - A new page-1 load (pull-down, reload()) or clear() supersedes every load in flight: their answers are dropped.
// - A pull-up is ignored while page 1 loads, while another page loads, and until page 1 of the newest load has
//   arrived (the records on show may belong to an older tab, range or keyword).
// - A refusal (or empty body) shows Msg with "确定" unless setShowsRefusal(false); a transport failure has been
//   shown by the request client.
// - The empty view follows the empty rule after each outcome (default: emptyAfterFirstPageSuccess).
class PagedList : public QObject {
    Q_OBJECT
public:
    enum class Load { FirstPage, NextPage, Cleared };
    enum class Result { Success, Refused, Failed };
    struct Outcome {
        Load load = Load::FirstPage;
        Result result = Result::Success;
        qsizetype count = 0; // records held after the outcome
    };
    // Sends the request for the page (decimal text) and hands the completion to it.
    using Fetch = std::function<void(const QString& pageIndex, RequestCompletion completion)>;
    // The records of a successful answer, in order. It runs on the request client's reader thread for a large
    // answer: it converts its argument and touches nothing else.
    using RecordReader = std::function<QList<QJsonObject>(const QJsonObject& answer)>;
    // Whether the empty view shows after an outcome; std::nullopt leaves it as it is.
    using EmptyRule = std::function<std::optional<bool>(const Outcome& outcome)>;

    // The parent is the screen: once it has gone, no answer is applied.
    explicit PagedList(QObject* parent);
    ~PagedList() override;

    void setFetch(Fetch fetch);
    // The default reader takes the objects of this answer member ("Data" unless set).
    void setRecordsMember(const QString& member);
    void setRecordReader(RecordReader reader);
    // Shows or hides the screen's empty view (BasicViewController::showNoDataView) as the empty rule says.
    using EmptyViewSwitch = std::function<void(bool shown)>;
    void setEmptyView(EmptyViewSwitch emptyView);
    void setEmptyRule(EmptyRule rule);
    void setShowsRefusal(bool shows);

    // After a successful page 1: shown exactly when the list is empty; otherwise untouched.
    static std::optional<bool> emptyAfterFirstPageSuccess(const Outcome& outcome);
    // After a page-1 answer, successful or refused: shown exactly when the list is empty.
    static std::optional<bool> emptyAfterFirstPageAnswer(const Outcome& outcome);

    // Adds the pull-down header (page 1) and the pull-up footer (next page) to the table; detach removes them.
    void attach(TableView* table);
    void detach();
    TableView* tableView() const { return m_table; }

    // Starts a page-1 load (with the header refreshing when attached).
    void reload();
    // Starts the next page's load (with the footer refreshing when attached), unless the rules ignore it.
    void loadNextPage();
    // Empties the list at once and drops every load in flight.
    void clear();

    const QList<QJsonObject>& records() const { return m_records; }
    // For screens that keep rows of their own among the records (they are kept by later appends).
    QList<QJsonObject>& records() { return m_records; }
    qsizetype count() const { return m_records.size(); }
    // Pages of the newest load that have arrived; 0 until its page 1 has.
    int loadedPages() const { return m_loadedPages; }
    bool isLoadingFirstPage() const { return m_firstPageLoading; }
    bool isLoadingNextPage() const { return m_nextPageLoading; }

Q_SIGNALS:
    // The records were replaced, appended to or emptied: the table reloads.
    void changed();
    // An answer was applied (dropped answers are not reported).
    void finished(const PagedList::Outcome& outcome);

private:
    void startFirstPage();
    void startNextPage();
    void applied(Load load, Result result, QList<QJsonObject> page = {});
    void endRefreshing(Load load);
    void applyEmptyRule(const Outcome& outcome);
    RequestCompletion completionFor(Load load);

    Fetch m_fetch;
    RecordReader m_reader;
    QString m_member = QStringLiteral("Data");
    EmptyViewSwitch m_emptyView;
    EmptyRule m_emptyRule;
    bool m_showsRefusal = true;
    QPointer<TableView> m_table;

    LatestOnly m_loads;
    QList<QJsonObject> m_records;
    int m_loadedPages = 0;
    bool m_firstPageLoading = false;
    bool m_nextPageLoading = false;
    quint64 m_firstPageStarts = 0;
    quint64 m_nextPageStarts = 0;
};

Q_DECLARE_METATYPE(PagedList::Outcome)

// A screen whose table shows a PagedList, one row a record, every row of one height: the table's data source and
// delegate answer the row count and height from the list; the screen gives the cells and what a tap does.
class PagedRows : public TableViewDataSource, public TableViewDelegate {
public:
    // The records, page by page (made by the screen when its view loads).
    PagedList* DataSource = nullptr;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    explicit PagedRows(int rowHeight) : m_rowHeight(rowHeight) {}

private:
    int m_rowHeight;
};
