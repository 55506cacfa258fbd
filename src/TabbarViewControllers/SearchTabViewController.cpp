/*
 * Base for tab roots that carry a search button in the navigation bar. viewDidLoad paints the view
 * white, adds the search button, loads the list from the layout file named at construction and
 * lays it out at once. viewDidLayoutSubviews keeps the list within the view and within the room
 * the phone's height leaves. BtnAction presents the search only for the search tag.
 */
#include "TabbarViewControllers/SearchTabViewController.h"

#include "Tools/Theme.h"
#include "Ui/TabBarController.h"
#include "Ui/TableView.h"
#include "ViewControllers/SearchViewController.h"

#include <QPushButton>

#include <utility>

SearchTabViewController::SearchTabViewController(QString nibName, QWidget* parent)
    : BasicViewController(parent), m_nibName(std::move(nibName)) {}

SearchTabViewController::~SearchTabViewController() = default;

void SearchTabViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    Theme::setBackground(this, Qt::white);

    searchButton = SearchViewController::searchButton();
    connect(searchButton, &QPushButton::clicked, this, [this] { BtnAction(SearchViewController::kSearchButtonTag); });
    navigationItem().rightItems = {searchButton};
    navigationItemChanged();

    tableView = loadTableFromNib(m_nibName);
    // Called directly so the list has its frame before the first layout pass and before a subclass
    // adds its rows.
    viewDidLayoutSubviews();
}

void SearchTabViewController::viewDidLayoutSubviews() {
    BasicViewController::viewDidLayoutSubviews();
    // Below the bars and above the tab bar of the phone's height.
    if (tableView)
        tableView->setGeometry(0, 0, width(),
                               qMax(0, qMin(height(), phoneHeight() - kBarsHeight - TabBarController::kBarHeight)));
}

void SearchTabViewController::BtnAction(int tag) {
    if (tag == SearchViewController::kSearchButtonTag)
        SearchViewController::presentFrom(this);
}
