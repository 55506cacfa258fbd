#include "Platform/HostName.h"

#include "Platform/AsciiNumber.h"

namespace {
bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isNameCharacter(QChar c) {
    return isAsciiLetterOrDigit(c) || c == u'_' || c == u'.' || c == u'-';
}

bool isAddressCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' || c == u'.';
}
} // namespace

// Read by hand rather than with a regular expression: it is checked on the way to the first screen, and a pattern
// there would bring the expression library's pages in for this one check.
bool HostName::isPlainHost(const QString& host) {
    if (host.isEmpty() || host.size() > 260)
        return false;
    const qsizetype size = host.size();
    qsizetype at = 0;
    if (host.front() == u'[') {
        // A bracketed IPv6 address.
        at = 1;
        while (at < size && isAddressCharacter(host[at]))
            ++at;
        if (at == 1 || at == size || host[at] != u']')
            return false;
        ++at;
    } else {
        // A name or IPv4 address: it starts with a letter, a digit or an underscore.
        if (!isAsciiLetterOrDigit(host.front()) && host.front() != u'_')
            return false;
        at = 1;
        while (at < size && isNameCharacter(host[at]))
            ++at;
    }
    if (at == size)
        return true;
    // Then only a port of one to five digits, 1-65535.
    if (host[at] != u':')
        return false;
    const std::optional<int> port = asciiNumber(QStringView(host).mid(at + 1), 1, 5);
    return port && *port >= 1 && *port <= 65535;
}
