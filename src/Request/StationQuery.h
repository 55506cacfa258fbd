#pragma once

#include "Request/RequestCompletion.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// The query of one station call: its items in the order they go on the wire, and the signature string over the
// same items sorted by name.
class StationQuery {
public:
    StationQuery& add(const QString& name, const Arg& value);

    // "name=value" items sorted by name (by character codes), raw values, joined with "&", then "&key=" and the key.
    QString signatureText(const Arg& key) const;
    // The query after "?": "name=value" items in wire order, each value escaped, joined with "&".
    QByteArray encoded() const;

    // An absent value or key is written as "(null)", in the query and the signature alike.
    static QString text(const Arg& value);
    // Percent-escapes a value over UTF-8 so that it cannot add, end or change a query item: "&", "=", "+", "#", "%",
    // ";", blanks, controls and everything outside ASCII are escaped; letters, digits and "-._~()!*',:@/?$" stay.
    static QByteArray escape(const QString& value);
    // A host or host:port and nothing else (no path, user, query, fragment or blank).
    static bool isPlainHost(const QString& host);
    // "http://host<path>?<query>"; std::nullopt when the host is not plain.
    static std::optional<QUrl> url(const QString& host, const QString& path, const QByteArray& query);

private:
    QList<QPair<QString, Arg>> m_items;
};
