#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QFrame;
class QObject;
class QWidget;

// The pieces the account forms share: white entry boxes with a thin grey line, the show-password eye and the
// "tag" number that tells a screen's buttons apart.
namespace FormKit {

// The "tag" property of a control; 0 when there is none (or no control).
int tagOf(const QObject* object);

// A white, filled box for one form row, placed at geometry inside parent.
QFrame* whiteBox(QWidget* parent, const QString& name, const QRect& geometry);

// A one-pixel line in the form grey around box.
void drawFieldBorder(QFrame* box);

// The eye images of the show-password button: crossed while the text is hidden, open once selected.
QIcon showPasswordIcon();

} // namespace FormKit
