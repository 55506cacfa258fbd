#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// An order as the station keeps it: its product, amounts and times, its status code, and what it delivered
// (recharge data as name and value pairs, or cards with their numbers and passwords).
struct SampleOrder {
    QString pid; // the order id (TradeID)
    QString customerPid;
    QString productPid;
    QString productName;
    QString productType;
    QString parvalue;
    QString saleOrderNo;
    int saleCount = 1;
    QString payMoney;  // unit price
    QString saleMoney; // total
    QString saleDate;  // "yyyy-MM-dd HH:mm:ss"
    QString processDate;
    // "1" success, "-1" failed, "0" being recharged, "2" success after a wait, "3" failed after a wait, "5" waiting
    // to be processed.
    QString orderStatus;
    QList<QPair<QString, QString>> nameValue; // recharge data
    QList<QPair<QString, QString>> cards;     // card number, card password

    // 0: nothing delivered, 1: recharge data, 2: cards.
    int isBuycontent() const;
    // The status text the order lists show: "交易成功", "交易取消", "正在充值", "等待处理".
    QString statusText() const;
    // The record of the order detail.
    QJsonObject detailRecord() const;
};

// The orders of the sample station's customers, shared by both stations (purchases add to it).
class OrderBook {
public:
    static OrderBook& shared();

    QList<SampleOrder> orders;

    SampleOrder* find(const QString& customerPid, const QString& orderPid);
    // A new order id and order number.
    QString nextOrderPid();
    QString nextSaleOrderNo(const QString& date);

private:
    OrderBook();
    int m_next = 9001;
};
