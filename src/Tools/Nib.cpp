#include "Tools/Nib.h"

#include <QHash>
#include <QPointer>

namespace {
// Built on first use: registrations run during static initialisation, in no fixed order.
QHash<QString, NibFactory>& registry() {
    static QHash<QString, NibFactory> factories;
    return factories;
}
} // namespace

void registerNib(const QString& name, NibFactory factory) {
    registry().insert(name, std::move(factory));
}

QObject* loadObjectFromNib(const QString& name, const QMetaObject& type, QObject* owner) {
    const auto it = registry().constFind(name);
    if (it == registry().constEnd() || !*it)
        return nullptr;
    const QList<QObject*> objects = (*it)(owner);

    QObject* found = nullptr;
    for (QObject* object : objects) {
        if (object && object->metaObject()->inherits(&type)) {
            found = object;
            break;
        }
    }
    // The rest of the file is not wanted. Guarded pointers, because deleting one object may delete another with it;
    // an ancestor of the result stays, or the result would go with it.
    QList<QPointer<QObject>> rest;
    for (QObject* object : objects) {
        if (object && object != found)
            rest.append(object);
    }
    for (const QPointer<QObject>& object : rest) {
        if (!object)
            continue;
        bool isAncestor = false;
        for (QObject* p = found ? found->parent() : nullptr; p; p = p->parent())
            isAncestor = isAncestor || p == object;
        if (!isAncestor)
            delete object.data();
    }
    return found;
}
