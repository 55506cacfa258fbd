#pragma once

#include "Ui/ViewController.h"

#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class PageControl;

// The three guide pages of the first launch; the button on the last page leads to the login screen.
class WelcomePageViewController : public ViewController {
    Q_OBJECT
public:
    explicit WelcomePageViewController(QWidget* parent = nullptr);
    ~WelcomePageViewController() override;

    QScrollArea* scrollView = nullptr;
    PageControl* pageControl = nullptr;
    QPushButton* Btn = nullptr;

    static constexpr int kPageCount = 3;
    static constexpr int kButtonFadeMs = 200;

    // The scroll view's delegate call: follows the page and fades the button in on the last page only.
    void scrollViewDidScroll();
    void BtnAction();

    // The button's opacity (0 transparent, 1 opaque), as it is now drawn.
    qreal buttonOpacity() const;
    // The page images in use, in page order.
    QStringList pageImageNames() const { return m_imageNames; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void fadeButton(qreal target);
    // The page the scroll view shows at its left edge.
    int currentPage() const;
    void decodePage(int page);
    void decodePagesInView();

    QWidget* m_content = nullptr;
    QList<QLabel*> m_pages;
    QStringList m_imageNames;
    // The image each page label holds now (empty until decoded).
    QStringList m_decoded;
    QVariantAnimation* m_fade = nullptr;
    qreal m_fadeTarget = 0;
};
