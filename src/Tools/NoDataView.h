#pragma once

#include <QWidget>

class QLabel;
class QRegion;

// The empty-result view of the list screens: an image and a message. It takes no mouse event.
class NoDataView : public QWidget {
    Q_OBJECT
public:
    explicit NoDataView(QWidget* parent = nullptr);

    QLabel* ImageV = nullptr;
    QLabel* Lab_1 = nullptr;

    // Style 0 shows "NoDataViewImage_1", any other style "NoDataViewImage_2".
    void SetTitle(const QString& title, int ImageStyle);
    QString imageName() const { return m_imageName; }
    // Draws only inside the region (its own coordinates), so that what lies over it there (rows) shows instead.
    void setUncoveredRegion(const QRegion& region);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOutlets();
    QString m_imageName;
};
