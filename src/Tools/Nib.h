#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

// Layout files: views and cells whose layout is described once, under their class name, and built on demand.
// A factory builds the file's top-level objects for an owner; every load builds them anew.
using NibFactory = std::function<QList<QObject*>(QObject* owner)>;
void registerNib(const QString& name, NibFactory factory);

// Registers a layout file at start-up. Define one at namespace scope in the .cpp of the class that loads the file
// and create the class through a function of that .cpp, so the linker keeps the registration with the class.
struct NibRegistration {
    NibRegistration(const QString& name, NibFactory factory) { registerNib(name, std::move(factory)); }
};

// Builds the layout file of that name and returns its first top-level object that is a `type` (or a subclass);
// the other objects are deleted. Null when the file is unknown or holds no such object.
QObject* loadObjectFromNib(const QString& name, const QMetaObject& type, QObject* owner);

template <typename T> T* loadObjectFromNib(const QString& name, QObject* owner) {
    return static_cast<T*>(loadObjectFromNib(name, T::staticMetaObject, owner));
}

// Loads a view or cell from the layout file that its own .cpp registers with that factory, so a `T` with all its
// outlets always comes back: should the file be missing all the same, the factory builds it directly.
template <typename T> T* loadOwnNib(const QString& name, const NibFactory& factory) {
    if (T* object = loadObjectFromNib<T>(name, nullptr))
        return object;
    return qobject_cast<T*>(factory(nullptr).value(0));
}
