#include "Tools/Images.h"

#include "Platform/Logging.h"
#include "Ui/Window.h"

#include <QDebug>

// The images live in the core library, which is static: its resources must be registered by hand (outside any
// namespace, as the registration function is declared where this is used).
static void registerResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered)
}

QPixmap Images::named(const QString& name) {
    registerResources();
    QString base = name;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    QPixmap pixmap(QStringLiteral(":/images/%1.png").arg(base));
    if (pixmap.isNull())
        qCWarning(lcShell).noquote() << "No image named" << base;
    return pixmap;
}

QString Images::screenVariant(const QString& baseName) {
    const Window* window = Window::keyWindow();
    const bool shortScreen = window && window->isShortScreen();
    return baseName + (shortScreen ? QStringLiteral("_960") : QStringLiteral("_1136"));
}
