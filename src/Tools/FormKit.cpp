#include "Tools/FormKit.h"

#include "Tools/Images.h"

#include <QFrame>
#include <QPalette>
#include <QVariant>

namespace FormKit {

int tagOf(const QObject* object) {
    return object ? object->property("tag").toInt() : 0;
}

QFrame* whiteBox(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    return box;
}

// Drawn with the frame's shade colours, which the captions and fields inside do not use, so their text keeps its
// own colour.
void drawFieldBorder(QFrame* box) {
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setLineWidth(1);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Light, QColor(215, 215, 215));
    palette.setColor(QPalette::Dark, QColor(215, 215, 215));
    box->setPalette(palette);
}

QIcon showPasswordIcon() {
    QIcon icon;
    icon.addPixmap(Images::named(QStringLiteral("ShowBtn_normal")), QIcon::Normal, QIcon::Off);
    icon.addPixmap(Images::named(QStringLiteral("ShowBtn_selected")), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace FormKit
