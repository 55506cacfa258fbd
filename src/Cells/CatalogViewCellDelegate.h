#pragma once

class QAbstractButton;

// What a category row tells its list screen: its star was tapped. The star's tag is the row's index; the screen
// decides what to send.
class CatalogViewCellDelegate {
public:
    virtual ~CatalogViewCellDelegate() = default;
    virtual void CollectBtndidSelectRowAtIndex(QAbstractButton* sender) = 0;
};
