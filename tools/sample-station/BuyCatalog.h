#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The products the sample station sells through its template pages, and the pages themselves.
struct SampleBuyProduct {
    enum class Delivery { Cards, Recharge };

    QString pid;
    QString name;
    QString type;
    QString parvalue;
    double price = 0; // what one costs the customer
    QString gameUrl;  // the template page below "/openapi/"
    Delivery delivery = Delivery::Cards;
};

class BuyCatalog {
public:
    static const QList<SampleBuyProduct>& products();
    static const SampleBuyProduct* product(const QString& pid);
    // The template pages: path ("/openapi/...") and HTML. Each page reads its product from its own query and
    // defines totalPrice() and Confirmbuy().
    static QList<QPair<QByteArray, QByteArray>> pages();
};
