#pragma once

#include <QtGlobal>

#include <memory>

// For a screen whose newer request supersedes an older one (a tab switch, a new search, a reload on every
// appearance): each request takes a ticket, and only the answer of the newest ticket counts.
//
//   LatestOnly m_stateRequests;                       // a member of the screen
//   Request::Foo(id, AnswerHandler(this).latestOnly(m_stateRequests).onSuccess(...));
//   // or by hand:
//   const LatestOnly::Ticket ticket = m_stateRequests.take();
//   ... later: if (!ticket.isCurrent()) return;
//
// Tickets share the counter with their token, so a ticket kept by a late completion never points at a token that
// has gone.
class LatestOnly {
public:
    class Ticket {
    public:
        Ticket() = default;
        // True while no newer ticket has been taken and the token has not superseded it.
        bool isCurrent() const { return m_counter && *m_counter == m_number; }

    private:
        friend class LatestOnly;
        Ticket(std::shared_ptr<const quint64> counter, quint64 number)
            : m_counter(std::move(counter)), m_number(number) {}
        std::shared_ptr<const quint64> m_counter;
        quint64 m_number = 0;
    };

    LatestOnly();

    // A new ticket; every ticket taken before stops being current.
    Ticket take();
    // Every ticket taken so far stops being current (e.g. the list was emptied by hand).
    void supersede();

private:
    std::shared_ptr<quint64> m_counter;
};
