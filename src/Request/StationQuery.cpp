#include "Request/StationQuery.h"

#include "Platform/HostName.h"
#include "Request/StationCodec.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace {
// Besides the unreserved characters, what RFC 3986 lets a query hold unescaped and a station reads as plain data.
// "&", "=", "+", "#", "%" and ";" are left out: a station would read them as item, name or space boundaries.
const QByteArray kKept = QByteArrayLiteral("()!*',:@/?$");

// The ASCII characters that go into the query as they are: the unreserved ones and kKept.
constexpr std::array<bool, 128> kAsIs = [] {
    std::array<bool, 128> table{};
    for (char c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (char c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (char c = '0'; c <= '9'; ++c)
        table[c] = true;
    for (char c : std::string_view("-._~()!*',:@/?$"))
        table[c] = true;
    return table;
}();

// Appends the value escaped. Every call escapes a dozen values, nearly always plain ASCII: those are written byte
// by byte here, anything else takes the general way over UTF-8.
void appendEscaped(QByteArray& out, QStringView value) {
    const bool ascii = std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray escaped = value.toUtf8().toPercentEncoding(kKept);
        // The station's GB18030 pass over escaped text; escaped text is ASCII, which the pass leaves as it is.
        out += StationCodec::gb18030RoundTrip(QString::fromLatin1(escaped)).toLatin1();
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const qsizetype had = out.size();
    out.resize(had + 3 * value.size()); // room for every character escaped
    char* to = out.data() + had;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (kAsIs[u]) {
            *to++ = char(u);
        } else {
            *to++ = '%';
            *to++ = kHex[u >> 4];
            *to++ = kHex[u & 0xf];
        }
    }
    out.truncate(to - out.constData());
}

// Whether the query holds only what escaped items are made of: characters kept as they are, "&", "=" and "%" with
// two hexadecimal digits. Such a query is a valid one that every parsing mode reads the same, without checks.
bool madeOfEscapedItems(QByteArrayView query) {
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    for (qsizetype i = 0; i < query.size(); ++i) {
        const char c = query.at(i);
        if (c == '%') {
            if (i + 2 >= query.size() || !hex(query.at(i + 1)) || !hex(query.at(i + 2)))
                return false;
            i += 2;
        } else if (c != '&' && c != '=' && !(static_cast<unsigned char>(c) < 0x80 && kAsIs[c])) {
            return false;
        }
    }
    return true;
}

// "http://host<path>", the query to come after it.
QByteArray address(const QString& host, const QString& path) {
    return "http://" + host.toLatin1() + path.toLatin1();
}

// How an absent value is written, in the query and in the signature alike.
const QString kAbsent = QStringLiteral("(null)");

QStringView textView(const Arg& value) {
    return value ? QStringView(*value) : QStringView(kAbsent);
}
} // namespace

StationQuery& StationQuery::add(const QString& name, const Arg& value) {
    m_items.append({name, value});
    return *this;
}

QString StationQuery::text(const Arg& value) {
    return value.value_or(kAbsent);
}

QString StationQuery::signatureText(const Arg& key) const {
    // QString compares UTF-16 code units: upper case before lower case, a prefix before what it begins.
    QVarLengthArray<qsizetype, 16> order(m_items.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [this](qsizetype a, qsizetype b) { return m_items.at(a).first < m_items.at(b).first; });
    qsizetype length = 5 + textView(key).size();
    for (const auto& item : m_items)
        length += item.first.size() + 2 + textView(item.second).size();
    QString result;
    result.reserve(length);
    for (const qsizetype i : order) {
        if (!result.isEmpty())
            result += QLatin1Char('&');
        result += m_items.at(i).first;
        result += QLatin1Char('=');
        result += textView(m_items.at(i).second);
    }
    result += QLatin1String("&key=");
    result += textView(key);
    return result;
}

QByteArray StationQuery::encoded() const {
    qsizetype length = 0;
    for (const auto& item : m_items)
        length += item.first.size() + 2 + textView(item.second).size();
    QByteArray result;
    result.reserve(length);
    for (const auto& item : m_items) {
        if (!result.isEmpty())
            result += '&';
        appendEscaped(result, item.first);
        result += '=';
        appendEscaped(result, textView(item.second));
    }
    return result;
}

QByteArray StationQuery::escape(const QString& value) {
    QByteArray result;
    appendEscaped(result, value);
    return result;
}

bool StationQuery::isPlainHost(const QString& host) {
    return HostName::isPlainHost(host);
}

std::optional<QUrl> StationQuery::url(const QString& host, const QString& path, const QByteArray& query) {
    // Every call to a station goes to the same host and path: the address without its query is made and checked
    // once for them, and each call only adds its query.
    struct Base {
        QString host;
        QString path;
        std::optional<QUrl> url; // std::nullopt: the host is not plain, or no address could be made
        bool made = false;
    };
    thread_local Base base;
    if (!base.made || base.host != host || base.path != path) {
        base.host = host;
        base.path = path;
        base.made = true;
        base.url.reset();
        if (isPlainHost(host)) {
            const QUrl url = QUrl::fromEncoded(address(host, path), QUrl::StrictMode);
            if (url.isValid() && !url.host().isEmpty())
                base.url = url;
        }
    }
    if (!base.url)
        return std::nullopt;
    if (!madeOfEscapedItems(query)) {
        // Read as part of the whole address, as it is written ("#" starting a fragment, say), and checked in full.
        const QUrl url = QUrl::fromEncoded(address(host, path) + '?' + query, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    QUrl url = *base.url;
    // Not null, so that an empty query still ends the address in "?".
    url.setQuery(query.isEmpty() ? QString(QLatin1String("")) : QString::fromLatin1(query), QUrl::TolerantMode);
    return url;
}
