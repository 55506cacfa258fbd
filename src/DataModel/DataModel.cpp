#include "DataModel/DataModel.h"

DataModel* DataModel::shareDataSource() {
    // A function-local static is created once, even when first asked for from two threads at once.
    static DataModel instance;
    return &instance;
}
