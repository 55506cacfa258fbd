#pragma once

#include <QPushButton>

// A button with a selected state that only code changes: a tap reports (clicked) and leaves the state alone, so a
// screen can change it once a station has agreed (a favourite star). The icon's On pixmap shows while selected.
class SelectableButton : public QPushButton {
    Q_OBJECT
public:
    explicit SelectableButton(QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

protected:
    void nextCheckState() override {}
};
