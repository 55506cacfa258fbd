/*
 * Checkable so setSelected works; the empty nextCheckState stops clicks from toggling it.
 */
#include "Ui/SelectableButton.h"

SelectableButton::SelectableButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}
