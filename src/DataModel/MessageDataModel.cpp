/*
 * Hands out the one process-wide pending-notification record, created on first use.
 */
#include "DataModel/MessageDataModel.h"

MessageDataModel* MessageDataModel::shareMessageDataSource() {
    static MessageDataModel instance;
    return &instance;
}
