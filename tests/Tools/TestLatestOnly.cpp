/*
 * Checks LatestOnly. Each take() makes every earlier ticket stale, supersede() makes all tickets
 * stale, and a default ticket is never current. Separate tokens do not affect each other, and a
 * ticket keeps answering after its token is destroyed.
 */
#include "Tools/LatestOnly.h"

#include <QTest>

#include <optional>

// Only the newest ticket counts, and a ticket outlives its token safely.
class TestLatestOnly : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newestTicketAloneIsCurrent() {
        LatestOnly token;
        const LatestOnly::Ticket first = token.take();
        QVERIFY(first.isCurrent());
        const LatestOnly::Ticket second = token.take();
        QVERIFY(!first.isCurrent());
        QVERIFY(second.isCurrent());
        token.supersede();
        QVERIFY(!second.isCurrent());
        QVERIFY(token.take().isCurrent());
        QVERIFY(!LatestOnly::Ticket().isCurrent());
    }

    void tokensAreIndependent() {
        LatestOnly a;
        LatestOnly b;
        const LatestOnly::Ticket ticket = a.take();
        b.take();
        b.supersede();
        QVERIFY(ticket.isCurrent());
    }

    void ticketOutlivesItsToken() {
        // The optional lets the ticket live past the inner scope where its token is destroyed.
        std::optional<LatestOnly::Ticket> ticket;
        {
            LatestOnly token;
            ticket = token.take();
        }
        // The counter is shared: the ticket still reads it.
        QVERIFY(ticket->isCurrent());
    }
};

QTEST_MAIN(TestLatestOnly)
#include "TestLatestOnly.moc"
