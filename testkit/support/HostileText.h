#pragma once

#include <QString>

// Texts a hostile station sends to freeze a screen, made the same way wherever they are needed.
namespace HostileText {

// About 1 MB of UTF-8: the notice body that once froze the client for minutes.
constexpr qsizetype kHugeCjkLength = 358400;

// CJK characters of length, varied so that no two neighbours repeat (each one is shaped and drawn on its own).
QString cjk(qsizetype length);
// cjk(kHugeCjkLength), made once.
const QString& hugeCjk();

} // namespace HostileText
