#pragma once

// What a product row tells its list screen: its buy button was tapped. The tag is the row's current index in the
// list's rows, so the screen reads the product that the row shows.
class CommodityViewCelldelegate {
public:
    virtual ~CommodityViewCelldelegate() = default;
    virtual void CommodityViewCellBtnActionWithTag(int tag) = 0;
};
