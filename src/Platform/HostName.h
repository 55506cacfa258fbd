#pragma once

#include <QString>

namespace HostName {
// A host name, IPv4 address or bracketed IPv6 address with an optional port 1-65535, and nothing else: no scheme,
// path, user, query, fragment, blank or trailing line break. Hosts from outside (the station directory, settings,
// the user) must pass this before anything is sent to them.
bool isPlainHost(const QString& host);
} // namespace HostName
