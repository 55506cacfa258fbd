/*
 * Records each lifecycle hook in the screen's own list, which hooks() returns, and also as
 * "name:hook" in the shared log, so order across screens can be checked. Layout passes are only
 * counted.
 */
#include "support/RecordingViewController.h"

RecordingViewController::RecordingViewController(const QString& name, QStringList* log, QWidget* parent)
    : ViewController(parent), name(name), m_log(log) {
    // The object name repeats the given name, so the screen can be found by name.
    setObjectName(name);
}

QStringList RecordingViewController::hooks() const {
    return m_own;
}

void RecordingViewController::record(const char* hook) {
    m_own.append(QString::fromLatin1(hook));
    // The log may be null; hooks then go only to the screen's own list.
    if (m_log)
        m_log->append(name + QLatin1Char(':') + QString::fromLatin1(hook));
}

void RecordingViewController::viewDidLoad() {
    record("load");
}
void RecordingViewController::viewWillAppear(bool) {
    record("willAppear");
}
void RecordingViewController::viewDidAppear(bool) {
    record("didAppear");
}
void RecordingViewController::viewWillDisappear(bool) {
    record("willDisappear");
}
void RecordingViewController::viewDidDisappear(bool) {
    record("didDisappear");
}
void RecordingViewController::viewDidLayoutSubviews() {
    ++layoutCount;
}
