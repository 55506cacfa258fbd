/*
 * Runs a keyword search that presentFrom shows inside its own navigation controller. The
 * navigation bar holds the search field and a cancel button, and two mode buttons choose whether
 * the one table shows matching categories or matching products. Submitting the field, or switching
 * mode with text in it, clears both lists and searches in the chosen mode. A category search is a
 * single request in which only the latest answer counts; product results come page by page from a
 * PagedList. A tap on a result first dismisses the screen and then runs the action that
 * presentFrom set up against the presenter.
 */
#include "ViewControllers/SearchViewController.h"

#include "Lists/CategoryList.h"
#include "Lists/ProductRowList.h"
#include "DataModel/DataModel.h"
#include "Request/Answer.h"
#include "Request/Request.h"
#include "Tools/AnswerHandler.h"
#include "Tools/Images.h"
#include "Tools/Nib.h"
#include "Tools/NoDataView.h"
#include "Tools/PagedList.h"
#include "Tools/Theme.h"
#include "Ui/NavigationController.h"
#include "Ui/TableView.h"
#include "ViewControllers/CommodityBuyViewController.h"
#include "ViewControllers/CommodityDetailedViewController.h"
#include "ViewControllers/CommodityListViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// This layout name is registered at kNib and loaded in viewDidLoad.
const QString kNibName = QStringLiteral("SearchViewController");
constexpr int kModeBarHeight = 44;
constexpr int kSearchBarWidth = 240;
constexpr int kBarItemSize = 44;
// The table: under the mode buttons, above nothing (the search hides no tab bar: it is presented).
constexpr int kTableTop = kModeBarHeight;
const QColor kCategorySeparator(215, 215, 215);

bool isSelected(const QPushButton* button) {
    return button && button->property("chosen").toBool();
}

void setSelected(QPushButton* button, bool selected) {
    Theme::setTabChosen(button, selected);
}

// The layout file "SearchViewController": the two mode buttons side by side, categories chosen, and the result list
// under them.
QList<QObject*> buildLayout(QObject* owner) {
    // Any owner other than this screen gets an empty layout.
    auto* screen = qobject_cast<SearchViewController*>(owner);
    if (!screen)
        return {};
    screen->Btn_1 = Theme::tabButton(screen, QStringLiteral("Btn_1"), QStringLiteral("搜目录"));
    Theme::setTag(screen->Btn_1, SearchViewController::kCategoryModeTag);
    screen->Btn_2 = Theme::tabButton(screen, QStringLiteral("Btn_2"), QStringLiteral("搜商品"));
    Theme::setTag(screen->Btn_2, SearchViewController::kProductModeTag);
    // The screen starts in category mode; isCategoryMode reads this button's chosen state.
    setSelected(screen->Btn_1, true);
    QObject::connect(screen->Btn_1, &QPushButton::clicked, screen,
                     [screen] { screen->BtnAction(SearchViewController::kCategoryModeTag); });
    QObject::connect(screen->Btn_2, &QPushButton::clicked, screen,
                     [screen] { screen->BtnAction(SearchViewController::kProductModeTag); });
    screen->tableView = new TableView(screen, TableView::Style::Plain);
    screen->tableView->setObjectName(QStringLiteral("tableView"));
    screen->tableView->setBackgroundColor(Qt::white);
    // Only the table is returned; the mode buttons are reached through the screen's fields.
    return {screen->tableView};
}

const NibRegistration kNib(kNibName, buildLayout);

// Pushed from the tab's root (every screen it opens shows without the tab bar).
void pushFromTab(QPointer<ViewController> presenter, ViewController* screen) {
    // If the presenter has gone by the time an action runs, the new screen is deleted instead of
    // being left without an owner.
    if (!presenter) {
        delete screen;
        return;
    }
    presenter->pushFromTap(screen);
}
} // namespace

SearchViewController::SearchViewController(QWidget* parent) : BasicViewController(parent) {
    setObjectName(QStringLiteral("SearchViewController"));
}

SearchViewController::~SearchViewController() = default;

QPushButton* SearchViewController::searchButton() {
    QPushButton* button = Theme::imageButton(nullptr, QStringLiteral("searchButton"));
    button->setIcon(Images::named(QStringLiteral("SearchIcon")));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(kBarItemSize, kBarItemSize);
    Theme::setTag(button, kSearchButtonTag);
    return button;
}

SearchViewController* SearchViewController::presentFrom(ViewController* presenter) {
    if (!presenter)
        return nullptr;
    auto* search = new SearchViewController;
    // Each action holds a guarded pointer to the presenter, not to the search screen, because the
    // search screen is dismissed before any action runs.
    const QPointer<ViewController> tab(presenter);
    search->BuyAction = [tab](const QJsonObject& record) {
        CommodityBuyViewController::openFrom(tab, Answer::text(record, QStringLiteral("PID")));
    };
    search->CatalogCellAction = [tab](const QJsonObject& record) {
        auto* list = new CommodityListViewController;
        list->NavTitleStr = Answer::text(record, CategoryList::kCategoryName);
        list->CategoryID = Answer::text(record, CategoryList::kCategoryID);
        pushFromTab(tab, list);
    };
    search->CommodityCellAction = [tab](const QJsonObject& record) {
        auto* detail = new CommodityDetailedViewController;
        detail->ProductID = Answer::text(record, QStringLiteral("PID"));
        pushFromTab(tab, detail);
    };
    // The search screen is presented, without animation, inside a navigation controller of its
    // own.
    auto* navigation = new NavigationController(search);
    navigation->setObjectName(QStringLiteral("searchNavigation"));
    presenter->presentViewController(navigation, false);
    return search;
}

void SearchViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();

    // In the navigation bar: the bar's blue shows around the box.
    searchBar =
        Theme::searchField(nullptr, QStringLiteral("searchBar"), QStringLiteral("请输入关键字"), Qt::transparent);
    searchBar->setFixedSize(kSearchBarWidth, kBarItemSize);
    connect(searchBar, &QLineEdit::returnPressed, this, &SearchViewController::searchBarSearchButtonClicked);
    navigationItem().leftItems = {searchBar};

    cancelButton = Theme::barButton(QStringLiteral("cancelButton"), QStringLiteral("取消"));
    cancelButton->setFixedSize(kBarItemSize, kBarItemSize);
    Theme::setTag(cancelButton, kCancelTag);
    connect(cancelButton, &QPushButton::clicked, this, [this] { BtnAction(kCancelTag); });
    navigationItem().rightItems = {cancelButton};
    navigationItemChanged();

    // The layout file sets the mode buttons and the list; without it the screen still works, in category mode.
    tableView = loadTableFromNib(kNibName);

    CatalogArr = new CategoryList(this, CategoryList::kCategoryName, this);
    // A category tap dismisses the search first; CatalogCellAction then opens that category's
    // product list from the presenter.
    CatalogArr->setTapAction([this](const QJsonObject& record) { dismissThen(CatalogCellAction, record); });

    pagedList = new PagedList(this);
    // A search that finds nothing says so through the empty view, never in an alert.
    pagedList->setShowsRefusal(false);
    pagedList->setEmptyRule([](const PagedList::Outcome&) { return std::nullopt; });
    pagedList->setFetch([this](const QString& pageIndex, RequestCompletion completion) {
        // Page 1 takes the keyword now in the field; later pages belong to the keyword of the pages on show.
        if (pageIndex == QLatin1String("1"))
            m_productKeyword = searchBar->text();
        // This records the page being fetched as a number, for example "3" gives 3.
        m_pageNum = pageIndex.toLongLong();
        Request::SearchProductWithCustomerID(DataModel::shareDataSource()->CustomerID, pageIndex, m_productKeyword,
                                             std::move(completion));
    });
    CommodityArr = new ProductRowList(this, ProductRowList::kPIDKey, this);
    // The product list shares pagedList, which fills it page by page.
    CommodityArr->usePagedList(pagedList);
    connect(pagedList, &PagedList::changed, this, &SearchViewController::updateNoDataView);
    connect(pagedList, &PagedList::finished, this, [this](const PagedList::Outcome& outcome) {
        // A page 1 that came, with rows or refused, tells what the keyword finds; a lost one tells nothing.
        if (outcome.load == PagedList::Load::FirstPage && outcome.result != PagedList::Result::Failed)
            m_awaitingAnswer = false;
        updateNoDataView();
    });

    if (isCategoryMode()) {
        CatalogArr->attach(tableView);
        tableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
        tableView->setSeparatorColor(kCategorySeparator);
    } else {
        CommodityArr->attach(tableView);
        tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    }
    // The table gets its frame at once, without waiting for a layout pass.
    viewDidLayoutSubviews();
}

void SearchViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    if (searchBar)
        searchBar->setFocus(Qt::OtherFocusReason);
}

void SearchViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    if (!tableView)
        return;
    const int w = width();
    if (Btn_1 && Btn_2) {
        // An odd width gives the extra pixel to the right button: for 321, the left one is 160
        // wide and the right one 161.
        Btn_1->setGeometry(0, 0, w / 2, kModeBarHeight);
        Btn_2->setGeometry(w / 2, 0, w - w / 2, kModeBarHeight);
    }
    // The phone's height less the status bar, the navigation bar and the mode buttons.
    const int tableHeight = phoneHeight() - kBarsHeight - kModeBarHeight;
    // The height is the smaller of the space under the mode buttons and the phone-based figure,
    // and never below 0.
    tableView->setGeometry(0, kTableTop, w, qMax(0, qMin(height() - kTableTop, tableHeight)));
}

bool SearchViewController::isCategoryMode() const {
    return isSelected(Btn_1);
}

void SearchViewController::BtnAction(int tag) {
    switch (tag) {
    case kCancelTag:
        // m_dismissing is shared with dismissThen, so the screen is dismissed at most once,
        // whichever comes first.
        if (m_dismissing)
            return;
        m_dismissing = true;
        dismissViewController(false);
        return;
    case kCategoryModeTag:
    case kProductModeTag:
        switchMode(tag);
        return;
    default:
        return;
    }
}

void SearchViewController::switchMode(int tag) {
    QPushButton* sender = tag == kCategoryModeTag ? Btn_1 : Btn_2;
    QPushButton* other = tag == kCategoryModeTag ? Btn_2 : Btn_1;
    // Tapping the mode that is already chosen does nothing.
    if (!sender || isSelected(sender))
        return;
    setSelected(sender, true);
    setSelected(other, false);

    // Whatever was under way belongs to the other mode: its answers are dropped with the lists.
    m_awaitingAnswer = !searchBar->text().isEmpty();
    // Category answers still on their way are dropped by latestOnly, so a late answer cannot fill
    // the new mode's list.
    m_categorySearches.supersede();
    CatalogArr->clear();
    pagedList->clear();
    if (tag == kCategoryModeTag) {
        // Detaching the paged list in category mode stops its pull-down and pull-up on the table.
        pagedList->detach();
        CatalogArr->attach(tableView);
        tableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
        tableView->setSeparatorColor(kCategorySeparator);
    } else {
        addHeaderAll();
        addFooterAll();
        CommodityArr->attach(tableView);
        tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    }
    updateNoDataView();
    if (!searchBar->text().isEmpty())
        search();
}

void SearchViewController::addHeaderAll() {
    // The pull-down and pull-up come together: the paged list drives both.
    if (pagedList->tableView() != tableView)
        pagedList->attach(tableView);
}

void SearchViewController::addFooterAll() {
    addHeaderAll();
}

void SearchViewController::searchBarSearchButtonClicked() {
    // Once a keyword has been submitted, an empty result can show the no-data view.
    isSearch = true;
    searchBar->clearFocus();
    m_awaitingAnswer = true;
    m_categorySearches.supersede();
    CatalogArr->clear();
    pagedList->clear();
    updateNoDataView();
    search();
}

void SearchViewController::search() {
    if (isCategoryMode())
        searchCategories();
    else
        searchProducts();
}

void SearchViewController::searchCategories() {
    Request::SearchCategoryWithCustomerID(DataModel::shareDataSource()->CustomerID, searchBar->text(),
                                          AnswerHandler(this)
                                              .latestOnly(m_categorySearches)
                                              .silentRefusal()
                                              .onSuccess(&CategoryList::recordsOf,
                                                         [this](QList<QJsonObject> records) {
                                                             m_awaitingAnswer = false;
                                                             CatalogArr->appendRecords(records);
                                                             updateNoDataView();
                                                         })
                                              .onRefused([this] {
                                                  // A refusal counts as an answer with nothing in it,
                                                  // so the no-data view can appear.
                                                  m_awaitingAnswer = false;
                                                  updateNoDataView();
                                              }));
}

void SearchViewController::searchProducts() {
    // Page 1 of the text now in the field, in place of what the list held.
    pagedList->reload();
}

void SearchViewController::updateNoDataView() {
    // The count comes from the list of the mode now on show.
    const qsizetype count = isCategoryMode() ? CatalogArr->count() : CommodityArr->count();
    // "Nothing found" is the station's word: not before it has answered the search, nor after it never did.
    showNoDataView(count == 0 && isSearch && !m_awaitingAnswer, kEmptyText);
}

void SearchViewController::CollectBtndidSelectRowAtIndex(QAbstractButton* sender) {
    CatalogArr->toggleStar(sender);
}

void SearchViewController::CommodityViewCellBtnActionWithTag(int tag) {
    // The tag is taken as a row position; if no product is there, the tap is ignored.
    const std::optional<QJsonObject> product = CommodityArr->productAt(tag);
    if (product)
        dismissThen(BuyAction, *product);
}

void SearchViewController::dismissThen(const RecordAction& action, const QJsonObject& record) {
    if (m_dismissing)
        return;
    // The first call sets the flag, so any later tap or cancel is ignored while the screen is
    // being dismissed.
    m_dismissing = true;
    // The screen is gone when the completion runs: it carries its own copies.
    dismissViewController(false, [action, record] {
        if (action)
            action(record);
    });
}
