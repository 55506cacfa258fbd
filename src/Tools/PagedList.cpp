/*
 * Pages a list through a fetch callback and the attached table's header and footer. reload and
 * loadNextPage go through the header or footer when it is idle, and its callback reaches
 * startFirstPage or startNextPage. Each start builds a completion that holds the newest ticket of
 * m_loads and hands it, with the page number, to the fetch. The answer comes back through applied,
 * which replaces or appends the records, runs the empty rule, ends the matching refresh and emits
 * finished. clear supersedes every ticket, so late answers are dropped.
 */
#include "Tools/PagedList.h"

#include "Request/Answer.h"
#include "Tools/AnswerHandler.h"
#include "Ui/TableView.h"

#include <QJsonArray>

PagedList::PagedList(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("pagedList"));
    // Set here, since the default is a static member function: a refused or failed page 1 then
    // leaves the empty view as it was.
    m_emptyRule = &PagedList::emptyAfterFirstPageSuccess;
}

PagedList::~PagedList() = default;

void PagedList::setFetch(Fetch fetch) {
    m_fetch = std::move(fetch);
}

void PagedList::setRecordsMember(const QString& member) {
    m_member = member;
}

void PagedList::setRecordReader(RecordReader reader) {
    m_reader = std::move(reader);
}

void PagedList::setEmptyView(EmptyViewSwitch emptyView) {
    m_emptyView = std::move(emptyView);
}

void PagedList::setEmptyRule(EmptyRule rule) {
    m_emptyRule = std::move(rule);
}

void PagedList::setShowsRefusal(bool shows) {
    m_showsRefusal = shows;
}

std::optional<bool> PagedList::emptyAfterFirstPageSuccess(const Outcome& outcome) {
    if (outcome.load == Load::FirstPage && outcome.result == Result::Success)
        return outcome.count == 0;
    return std::nullopt;
}

// Unlike the default, a refused page 1 with no records left also shows the empty view.
std::optional<bool> PagedList::emptyAfterFirstPageAnswer(const Outcome& outcome) {
    if (outcome.load == Load::FirstPage && outcome.result != Result::Failed)
        return outcome.count == 0;
    return std::nullopt;
}

// Detaching first takes the header and footer off any earlier table.
void PagedList::attach(TableView* table) {
    detach();
    m_table = table;
    if (!table)
        return;
    // The table may call back after this list is gone; the guarded pointer turns such a call into
    // nothing.
    QPointer<PagedList> self(this);
    table->addHeaderWithCallback([self] {
        if (self)
            self->startFirstPage();
    });
    table->addFooterWithCallback([self] {
        if (self)
            self->startNextPage();
    });
}

void PagedList::detach() {
    if (!m_table)
        return;
    m_table->removeHeader();
    m_table->removeFooter();
    m_table = nullptr;
}

void PagedList::reload() {
    // Through the header when it is idle, so that it shows the refresh; it calls back into startFirstPage.
    if (m_table && m_table->header() && !m_table->isHeaderRefreshing()) {
        // The start counter tells whether the header called back into startFirstPage at once. If
        // it did not, the load starts here, so one reload starts exactly one load.
        const quint64 before = m_firstPageStarts;
        m_table->headerBeginRefreshing();
        if (m_firstPageStarts != before)
            return;
    }
    startFirstPage();
}

void PagedList::loadNextPage() {
    // This is the same check as in reload, through the footer and the next-page counter.
    if (m_table && m_table->footer() && !m_table->isFooterRefreshing()) {
        const quint64 before = m_nextPageStarts;
        m_table->footerBeginRefreshing();
        if (m_nextPageStarts != before)
            return;
    }
    startNextPage();
}

void PagedList::clear() {
    // This goes first, so an answer already queued finds its ticket stale and is never applied
    // over the emptied list.
    m_loads.supersede();
    m_firstPageLoading = false;
    m_nextPageLoading = false;
    m_loadedPages = 0;
    m_records.clear();
    endRefreshing(Load::FirstPage);
    endRefreshing(Load::NextPage);
    Q_EMIT changed();
    // The default rule returns nullopt for Cleared, so unless another rule is set the empty view
    // stays as it was.
    applyEmptyRule({Load::Cleared, Result::Success, 0});
}

void PagedList::startFirstPage() {
    ++m_firstPageStarts;
    // A pull-up in flight belongs to the list this load replaces: its answer is dropped, its footer put away.
    if (m_nextPageLoading) {
        m_nextPageLoading = false;
        endRefreshing(Load::NextPage);
    }
    m_firstPageLoading = true;
    // Until this page 1 arrives, the records on show may belong to another tab, range or keyword.
    m_loadedPages = 0;
    RequestCompletion completion = completionFor(Load::FirstPage);
    if (m_fetch)
        m_fetch(QStringLiteral("1"), std::move(completion));
}

void PagedList::startNextPage() {
    // This is counted before the early returns, so loadNextPage sees that the footer's callback
    // ran even when the pull-up is ignored.
    ++m_nextPageStarts;
    if (m_nextPageLoading)
        return; // its own footer is already refreshing
    // The footer that triggered this is put away at once, or it would keep spinning with no load
    // behind it.
    if (m_firstPageLoading || m_loadedPages == 0) {
        endRefreshing(Load::NextPage);
        return;
    }
    m_nextPageLoading = true;
    RequestCompletion completion = completionFor(Load::NextPage);
    // With two pages loaded this asks for "3".
    if (m_fetch)
        m_fetch(QString::number(m_loadedPages + 1), std::move(completion));
}

RequestCompletion PagedList::completionFor(Load load) {
    // Copies: the records are read away from the GUI thread, whatever happens to this list meanwhile.
    auto read = [reader = m_reader, member = m_member](const QJsonObject& answer) {
        if (reader)
            return reader(answer);
        QList<QJsonObject> page;
        // An item that is not a record would be a blank row: it is left out.
        for (const QJsonValue& item : Answer::records(answer, member)) {
            if (item.isObject())
                page.append(item.toObject());
        }
        return page;
    };
    AnswerHandler handler(this);
    // A fresh ticket here makes every earlier completion stale; that is what drops a pull-up's
    // answer when a new page 1 starts.
    handler.latestOnly(m_loads)
        .onSuccess(read, [this, load](QList<QJsonObject> page) { applied(load, Result::Success, std::move(page)); })
        .onRefused([this, load] { applied(load, Result::Refused); })
        .onFailure([this, load] { applied(load, Result::Failed); });
    if (!m_showsRefusal)
        handler.silentRefusal();
    return handler;
}

void PagedList::applied(Load load, Result result, QList<QJsonObject> page) {
    // This flag is cleared first for every result, so a refused or failed load never blocks the
    // next one.
    if (load == Load::FirstPage)
        m_firstPageLoading = false;
    else
        m_nextPageLoading = false;
    if (result == Result::Success) {
        if (load == Load::FirstPage) {
            m_records = std::move(page);
            m_loadedPages = 1;
        } else {
            // A page of 20 on 40 records gives 60 records, and loadedPages goes from 2 to 3.
            m_records.append(page);
            ++m_loadedPages;
        }
        Q_EMIT changed();
    }
    // A refusal or failure still reaches the empty rule, the end of refreshing and finished, with
    // the records as they were.
    const Outcome outcome{load, result, m_records.size()};
    applyEmptyRule(outcome);
    endRefreshing(load);
    Q_EMIT finished(outcome);
}

void PagedList::endRefreshing(Load load) {
    if (!m_table)
        return;
    // Any load other than NextPage ends the header.
    if (load == Load::NextPage)
        m_table->footerEndRefreshing();
    else
        m_table->headerEndRefreshing();
}

void PagedList::applyEmptyRule(const Outcome& outcome) {
    if (!m_emptyRule || !m_emptyView)
        return;
    // An empty result (nullopt) leaves the view as it is.
    if (const std::optional<bool> shown = m_emptyRule(outcome))
        m_emptyView(*shown);
}

int PagedRows::numberOfRowsInSection(TableView* tableView, int section) {
    // There is one row per record, whatever the section.
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return DataSource ? int(DataSource->count()) : 0;
}

// Every row has the height given to the constructor.
int PagedRows::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView)
    Q_UNUSED(indexPath)
    return m_rowHeight;
}
