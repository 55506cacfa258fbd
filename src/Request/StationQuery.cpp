#include "Request/StationQuery.h"

#include "Platform/HostName.h"
#include "Request/StationCodec.h"

#include <algorithm>

namespace {
// Besides the unreserved characters, what RFC 3986 lets a query hold unescaped and a station reads as plain data.
// "&", "=", "+", "#", "%" and ";" are left out: a station would read them as item, name or space boundaries.
const QByteArray kKept = QByteArrayLiteral("()!*',:@/?$");
} // namespace

StationQuery& StationQuery::add(const QString& name, const Arg& value) {
    m_items.append({name, value});
    return *this;
}

QString StationQuery::text(const Arg& value) {
    return value.value_or(QStringLiteral("(null)"));
}

QString StationQuery::signatureText(const Arg& key) const {
    QList<QPair<QString, Arg>> items = m_items;
    // QString compares UTF-16 code units: upper case before lower case, a prefix before what it begins.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString result;
    for (const auto& item : items) {
        if (!result.isEmpty())
            result += QLatin1Char('&');
        result += item.first + QLatin1Char('=') + text(item.second);
    }
    return result + QStringLiteral("&key=") + text(key);
}

QByteArray StationQuery::encoded() const {
    QByteArray result;
    for (const auto& item : m_items) {
        if (!result.isEmpty())
            result += '&';
        result += escape(item.first) + '=' + escape(text(item.second));
    }
    return result;
}

QByteArray StationQuery::escape(const QString& value) {
    const QByteArray escaped = value.toUtf8().toPercentEncoding(kKept);
    // The station's GB18030 pass over escaped text; escaped text is ASCII, which the pass leaves as it is.
    return StationCodec::gb18030RoundTrip(QString::fromLatin1(escaped)).toLatin1();
}

bool StationQuery::isPlainHost(const QString& host) {
    return HostName::isPlainHost(host);
}

std::optional<QUrl> StationQuery::url(const QString& host, const QString& path, const QByteArray& query) {
    if (!isPlainHost(host))
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded("http://" + host.toLatin1() + path.toLatin1() + '?' + query, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}
