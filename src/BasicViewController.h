#pragma once

#include "Ui/ViewController.h"

#include <QJsonValue>
#include <QPointer>

#include <functional>

class QLabel;
class NoDataView;
class TableView;

// The base of every screen: bar colours, the white title label, the grey background, the hidden empty-result view
// and a tap anywhere that puts the keyboard away. Subclasses call BasicViewController::viewDidLoad() first.
class BasicViewController : public ViewController {
    Q_OBJECT
public:
    explicit BasicViewController(QWidget* parent = nullptr);
    ~BasicViewController() override;

    QLabel* NavTitle = nullptr;
    NoDataView* noDataView = nullptr;

    // Fetches the unread message count: a "success" answer sets the icon badge; every answer (not a transport
    // failure) hands the count and the count value as the answer holds it to the block.
    using BadgeBlock = std::function<void(qint64 count, const QJsonValue& countValue)>;
    void UpLoadBadgeNumberAndBlock(BadgeBlock block = {});

    // Shows the empty-result view with its title and image style, or hides it (a list's empty rule, PagedList). It
    // shows behind the rows of the list it lies on: where a later page brought rows they show, and it shows only
    // where the list has none.
    void showNoDataView(bool shown, const QString& title = QString(), int imageStyle = 1);

    // Pops the screen when the sender's tag is 999.
    void BackBtnAction(int senderTag);
    // Puts the keyboard away.
    void BasicViewtapViewTapped();

    // True on the short phone screen (Window::isShortScreen of this screen's window, else of the key window), for
    // the few things that differ there; sizes come from the screen's own rect.
    bool isShortScreen() const;
    // The phone's height H that frames of lists are given in: 480 on the short phone, 568 on every taller screen.
    int phoneHeight() const { return isShortScreen() ? kShortPhoneHeight : kTallPhoneHeight; }
    static constexpr int kTallPhoneHeight = 568;
    static constexpr int kShortPhoneHeight = 480;
    // The status bar and the navigation bar above a screen's view.
    static constexpr int kBarsHeight = 64;

protected:
    void viewDidLoad() override;
    // The list of the screen's layout file (a plain list when the file holds none), named "tableView", drawing
    // nothing below its last row, with the empty-result view above it.
    TableView* loadTableFromNib(const QString& nibName);
    bool event(QEvent* event) override;

private:
    void placeNoDataView();
    void stackNoDataView();
    void maskNoDataView();
    // True for the screen's own widgets: not those of a screen inside it, nor of another window.
    bool isOwnWidget(const QWidget* widget) const;
    void tappedOn(QWidget* target);

    QRect m_noDataAutoFrame;
    // The list the shown empty-result view lies on.
    QPointer<TableView> m_noDataList;
};
