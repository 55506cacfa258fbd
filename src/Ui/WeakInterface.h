#pragma once

#include <QObject>
#include <QPointer>

// A pointer to an interface (a delegate, a data source) that does not keep what it points to: when the object
// behind it is also a QObject and has been deleted, it reads as null. The object need not detach itself when it goes.
template <typename Interface> class WeakInterface {
public:
    WeakInterface() = default;
    explicit WeakInterface(Interface* target) { *this = target; }

    WeakInterface& operator=(Interface* target) {
        m_target = target;
        m_object = dynamic_cast<QObject*>(target);
        m_isObject = !m_object.isNull();
        return *this;
    }
    Interface* get() const { return m_isObject && !m_object ? nullptr : m_target; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface* m_target = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
