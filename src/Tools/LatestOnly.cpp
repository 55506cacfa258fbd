/*
 * Tickets carry the counter's new value; superseding bumps it without issuing one.
 */
#include "Tools/LatestOnly.h"

LatestOnly::LatestOnly() : m_counter(std::make_shared<quint64>(0)) {}

LatestOnly::Ticket LatestOnly::take() {
    return Ticket(m_counter, ++*m_counter);
}

void LatestOnly::supersede() {
    ++*m_counter;
}
