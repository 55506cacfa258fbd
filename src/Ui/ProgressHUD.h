#pragma once

#include <QPixmap>
#include <QWidget>

// A centred panel over its host: spinner, custom image or text only; fades in and out.
class ProgressHUD : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, CustomView, Text };

    explicit ProgressHUD(QWidget* host);
    ~ProgressHUD() override;

    void setMode(Mode mode);
    Mode mode() const;
    void setLabelText(const QString& text);
    QString labelText() const;
    void setCustomImage(const QPixmap& image);
    // Opacity of the dark panel (default 0.8).
    void setPanelOpacity(qreal opacity);
    qreal panelOpacity() const;
    // Space between the panel's edge and what it holds (default kDefaultMargin).
    void setMargin(int margin);
    int margin() const;
    QRect panelRect() const;
    // When true (the default), the HUD deletes itself once hidden.
    void setRemoveFromSuperViewOnHide(bool remove);

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, int afterMs);
    bool isShowing() const; // shown and not fading out

    static constexpr int kFadeMs = 300;
    static constexpr int kDefaultMargin = 20;

Q_SIGNALS:
    void wasHidden(); // the fade-out has ended

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPanel();
    void finishHiding();

    struct Private;
    Private* d;
};
