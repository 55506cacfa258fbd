#include "Platform/HostName.h"

#include <QRegularExpression>

bool HostName::isPlainHost(const QString& host) {
    // Anchored at the very end: "$" would let a trailing line break through.
    static const QRegularExpression kHost(QRegularExpression::anchoredPattern(
        QStringLiteral(R"((?:[A-Za-z0-9_][A-Za-z0-9_.-]*|\[[0-9A-Fa-f:.]+\])(?::([0-9]{1,5}))?)")));
    if (host.size() > 260)
        return false;
    const QRegularExpressionMatch match = kHost.match(host);
    if (!match.hasMatch())
        return false;
    if (match.hasCaptured(1)) {
        const int port = match.captured(1).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}
