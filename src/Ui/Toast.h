#pragma once

#include <QString>

// A short message near the bottom of the key window.
namespace Toast {
void show(const QString& text, int durationMs = 1000);
// The toast now shown, or an empty text (for tests).
QString currentText();
} // namespace Toast
