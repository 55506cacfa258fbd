#include "DataModel/DataModel.h"

DataModel* DataModel::shareDataSource() {
    // A function-local static is created once, even when first asked for from two threads at once.
    static DataModel instance;
    return &instance;
}

void DataModel::logIn(const LoginRecord& record) {
    CustomerID = record.customerID;
    SKStr = record.signingKey;
    UserMobile = record.userMobile;
    UserIsLogin = true;
}

void DataModel::logOut() {
    UserIsLogin = false;
    CustomerID.reset();
    SKStr.reset();
    UserMobile.reset();
    UserInfo = QJsonObject();
    FinanceInfo = QJsonObject();
}
