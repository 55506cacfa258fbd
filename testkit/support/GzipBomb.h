#pragma once

#include <QByteArray>

// A gzip body made to exhaust the client that inflates it: about half a megabyte that inflates to half a gigabyte.
namespace GzipBomb {

constexpr qint64 kInflatedBytes = 512LL * 1024 * 1024;

// head, then blanks up to inflatedBytes, gzip-compressed as tightly as zlib can (about 1:1000).
QByteArray make(const QByteArray& head, qint64 inflatedBytes = kInflatedBytes);

// make() of the start of a success (its message never closes), made once per process: it takes a second or two.
const QByteArray& halfGigabyte();

} // namespace GzipBomb
