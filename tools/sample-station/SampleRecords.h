#pragma once

#include "OrderBook.h"
#include "SampleData.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A movement on a customer's account: money in (income) or out (expend), the other amount empty.
struct SampleMovement {
    QString customerPid;
    QString typeName;
    QString historyDate; // "yyyy-MM-dd HH:mm:ss"
    QString income;
    QString expend;
};

// The sample customer's history for the order records, fund movements and message box: orders of every status
// spread over today, yesterday and earlier this month (by the station's clock at start), movements of each kind and
// older messages, each enough for several pages.
class SampleRecords {
public:
    // Rows of one page of every list.
    static constexpr int kPageSize = 10;

    static QList<SampleOrder> orderHistory(const QDateTime& now);
    static QList<SampleMessage> earlierMessages();
    // The movements of every customer, newest first.
    static QList<SampleMovement>& movements();
};
